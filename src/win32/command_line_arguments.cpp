/*
 * Has the shell split the process's wide command line, then converts what follows the program's
 * name to UTF-8.
 */
#include "command_line_arguments.hpp"

#include <windows.h>

#include <shellapi.h>

#include "form/windows_text.hpp"

std::vector<std::string> command_line_arguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    // A failed split is null and gives an empty list.
    for (int index = 1; arguments != nullptr && index < count; ++index) {
        result.push_back(utf8_from_wide(arguments[index]));
    }
    LocalFree(arguments);
    return result;
}
