/*
 * Asks through a task dialog when comctl32.dll offers one, and falls back to a message box when
 * the function is absent or its call fails.
 */
#include "question_box.hpp"

#include <commctrl.h>

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Looked up at run time, because a direct import would keep the program from starting where the
// DLL lacks the function. GetModuleHandleW loads nothing: it finds the DLL only if the process
// already has it.
TaskDialogIndirectFunction task_dialog() {
    HMODULE common_controls = GetModuleHandleW(L"comctl32.dll");
    return common_controls == nullptr
               ? nullptr
               : reinterpret_cast<TaskDialogIndirectFunction>(reinterpret_cast<void (*)()>(
                     GetProcAddress(common_controls, "TaskDialogIndirect")));
}

}  // namespace

bool ask_yes_no(HWND owner, const std::wstring& title, const std::wstring& text) {
    if (const TaskDialogIndirectFunction show = task_dialog()) {
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = owner;
        // Escape and the close box answer as Cancel would: No.
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_WARNING_ICON;
        config.pszContent = text.c_str();
        // Without this the first button, Yes, would be the default.
        config.nDefaultButton = IDNO;
        int answer = IDNO;
        if (SUCCEEDED(show(&config, &answer, nullptr, nullptr))) {
            // Escape gives IDCANCEL, which is not IDYES and so counts as No.
            return answer == IDYES;
        }
    }
    // A message box without Cancel ignores Escape; Return still answers No.
    return MessageBoxW(owner, text.c_str(), title.c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
