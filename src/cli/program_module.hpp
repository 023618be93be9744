// The Linux program's two halves, each a module of its own beside the program people
// start (launcher_linux.cpp), which loads one of them into its process: the command
// line when given arguments, the window when not. Each exports this one entry, which
// runs as the program's main would.
#pragma once

inline constexpr const char* program_module_entry = "wifi_setting_tool_main";

extern "C" __attribute__((visibility("default"))) int wifi_setting_tool_main(int argc,
                                                                             char* argv[]);
