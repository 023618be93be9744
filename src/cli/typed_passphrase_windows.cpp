// The console's echo is switched off for as long as the line is typed; Ctrl+C or
// Ctrl+Break meanwhile puts the console's mode back before Windows ends the program.
// The console's input is read as UTF-16, so that a passphrase outside the console's
// code page arrives whole.
#include <windows.h>

#include <iostream>

#include "form/windows_text.hpp"
#include "typed_passphrase.hpp"

namespace {

// What the break handler needs; it runs on a thread of its own.
HANDLE console_input = nullptr;
DWORD mode_before = 0;

BOOL WINAPI restore_on_break(DWORD) {
    SetConsoleMode(console_input, mode_before);
    // Not handled: the program ends as Ctrl+C ends any console program.
    return FALSE;
}

// The line up to Enter, without its CR LF; empty when the read was broken off.
std::wstring read_console_line() {
    std::wstring line;
    for (;;) {
        wchar_t buffer[256];
        DWORD read = 0;
        if (!ReadConsoleW(console_input, buffer, 256, &read, nullptr) || read == 0) {
            return {};
        }
        line.append(buffer, read);
        if (const std::size_t end = line.find(L'\n'); end != std::wstring::npos) {
            line.erase(end);
            if (!line.empty() && line.back() == L'\r') {
                line.pop_back();
            }
            return line;
        }
    }
}

}  // namespace

std::optional<std::string> read_typed_passphrase(const std::string& prompt) {
    console_input = GetStdHandle(STD_INPUT_HANDLE);
    if (console_input == nullptr || console_input == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(console_input, &mode_before)) {
        return std::nullopt;
    }
    SetConsoleCtrlHandler(restore_on_break, TRUE);
    SetConsoleMode(console_input,
                   (mode_before | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
    std::cerr << prompt << std::flush;
    const std::wstring line = read_console_line();
    SetConsoleMode(console_input, mode_before);
    SetConsoleCtrlHandler(restore_on_break, FALSE);
    // The line end typed was not shown either.
    std::cerr << std::endl;
    return utf8_from_wide(line);
}
