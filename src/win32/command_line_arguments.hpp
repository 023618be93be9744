// The program's arguments as UTF-8, after its own name. The narrow argv of the C
// runtime holds them in the ANSI code page, which loses letters outside it.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> command_line_arguments();
