# The protections Debian builds its packages with (dpkg-buildflags with hardening=+all),
# for every Linux build of the tool, the project's own Release build too: position-
# independent programs (so that their addresses are random), the stack protector, the
# C library's checked functions (_FORTIFY_SOURCE, which needs an optimised build), and
# relocations made read-only and bound at load (full RELRO with BIND_NOW); and stack
# clash protection, which Debian 12's flags do not give yet. (Control-flow protection,
# -fcf-protection, would be lost at the link: Debian 12's C library start files carry
# no mark of it, and a program is marked only when all its parts are.) A flag that the
# distribution's own CXXFLAGS or LDFLAGS already give is not given a second time, so
# that theirs (a higher fortify level, say) hold.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

set(WIFI_GIVEN_FLAGS "${CMAKE_CXX_FLAGS}")
if(NOT WIFI_GIVEN_FLAGS MATCHES "-fstack-protector")
  add_compile_options(-fstack-protector-strong)
endif()
if(NOT WIFI_GIVEN_FLAGS MATCHES "-fstack-clash-protection")
  add_compile_options(-fstack-clash-protection)
endif()
if(NOT WIFI_GIVEN_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
set(WIFI_GIVEN_LINK_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS}")
if(NOT WIFI_GIVEN_LINK_FLAGS MATCHES "-z,relro")
  add_link_options(-Wl,-z,relro)
endif()
if(NOT WIFI_GIVEN_LINK_FLAGS MATCHES "-z,now")
  add_link_options(-Wl,-z,now)
endif()
