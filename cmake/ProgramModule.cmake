# A half of the Linux program: a module the launcher (src/cli/launcher_linux.cpp) loads
# from its own folder, exporting only its entry (program_module.hpp). Everything else
# stays inside it, the static libraries it is made of too, so that its calls bind
# within it at link time and its start has fewer symbols to look up.
function(wifi_program_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX .so
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()
