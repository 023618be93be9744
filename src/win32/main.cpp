// The settings tool on Windows: with no arguments one window, closed to quit; with
// arguments the command line. Built for both subsystems (see CMakeLists.txt); the
// diagnostic lines go to whatever standard output the program was given.
#include <windows.h>

#include <commctrl.h>

#include "command_line_arguments.hpp"
#include "printing/standard_streams.hpp"
#include "printing/thread_work.hpp"
#include "run_command_line.hpp"
#include "wifi_setting_tool.hpp"

namespace {

constexpr wchar_t window_class_name[] = L"WifiSettingTool";

LRESULT CALLBACK master_procedure(HWND master, UINT message, WPARAM wparam, LPARAM lparam) {
    if (WifiSettingTool* tool = WifiSettingTool::of(master)) {
        LRESULT result = 0;
        if (tool->handle_message(message, wparam, lparam, result)) {
            return result;
        }
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(master, message, wparam, lparam);
}

// From here on a library loaded by its bare name (the maker's library may load its
// own) is looked for only in System32 and the program's folder, never in the working
// folder or on PATH, where anyone who can leave a file could plant one. Windows 7
// without update KB2533623 lacks the call: there the working folder at least is
// taken off the search.
void search_libraries_only_in_safe_folders() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto set_default_directories =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set_default_directories == nullptr ||
        !set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32 |
                                 LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) {
        SetDllDirectoryW(L"");
    }
}

// Return presses no button here, whichever control has the focus.
bool is_return_key(const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
            message.message == WM_CHAR) &&
           message.wParam == (message.message == WM_CHAR ? L'\r' : VK_RETURN);
}

}  // namespace

int main() {
    search_libraries_only_in_safe_folders();
    prepare_standard_streams();
    if (const std::vector<std::string> arguments = command_line_arguments(); !arguments.empty()) {
        // "/?" asks a Windows program for its help; a passphrase typed in the console is
        // asked for.
        return leave_program(
            run_command_line(arguments, {.more_help = {"/?"}, .asks_at_terminal = true}));
    }
    const INITCOMMONCONTROLSEX common_controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common_controls);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = master_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = window_class_name;
    RegisterClassExW(&window_class);

    HWND master = CreateWindowExW(0, window_class_name, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  instance, nullptr);
    WifiSettingTool tool(master);
    ShowWindow(master, SW_SHOWDEFAULT);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (is_return_key(message)) {
            continue;
        }
        // Tab and Shift+Tab move between the controls.
        if (IsDialogMessageW(master, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A thread may still sit in the driver library: neither the tool's end nor the
    // process's may wait for it.
    return leave_program(0);
}
