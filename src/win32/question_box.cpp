/*
 * Asks the operator a question in a modal dialog and turns the button pressed into a bool or a
 * RecordChoice. Both questions first look up the task dialog function and fall back to a message
 * box when it is absent or its call fails. Whatever is not an explicit pick of an offered action
 * counts as No or as cancel.
 */
#include "question_box.hpp"

#include <commctrl.h>

#include "translation.hpp"

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Looked up at run time, because only version 6 of the common controls exports the function and a
// static import would keep the program from starting without it. GetModuleHandleW loads nothing:
// the library must already be in the process, otherwise this returns null.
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
        config.nDefaultButton = IDNO;
        int answer = IDNO;
        // The answer counts only when the call succeeds; a failure falls through to the message
        // box, so the question is still asked.
        if (SUCCEEDED(show(&config, &answer, nullptr, nullptr))) {
            return answer == IDYES;
        }
    }
    // A message box without Cancel ignores Escape; Return still answers No.
    return MessageBoxW(owner, text.c_str(), title.c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

RecordChoice ask_append_or_replace(HWND owner, const std::wstring& title,
                                   const std::wstring& text) {
    // Custom button ids share one answer with the common buttons, so they must differ from ids
    // such as IDCANCEL, which is 2.
    constexpr int append_id = 100;
    constexpr int replace_id = 101;
    const std::wstring append = translated(record_texts::append_button);
    const std::wstring replace = translated(record_texts::replace_button);
    if (const TaskDialogIndirectFunction show = task_dialog()) {
        // The buttons only point at the texts, so append and replace must live until the dialog
        // returns.
        const TASKDIALOG_BUTTON buttons[] = {{append_id, append.c_str()},
                                             {replace_id, replace.c_str()}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = owner;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
        config.pButtons = buttons;
        config.cButtons = 2;
        config.nDefaultButton = append_id;
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_INFORMATION_ICON;
        config.pszContent = text.c_str();
        int answer = IDCANCEL;
        if (SUCCEEDED(show(&config, &answer, nullptr, nullptr))) {
            return answer == append_id    ? RecordChoice::append
                   : answer == replace_id ? RecordChoice::replace
                                          : RecordChoice::cancel;
        }
    }
    // Without task dialogs: Yes adds, No replaces, as the question's buttons say.
    const std::wstring question = text + L"\n\n" + L"Yes: " + append + L"\nNo: " + replace;
    // Yes is the first button and so the default, matching append in the task dialog. Escape gives
    // IDCANCEL and a box that could not be shown gives 0; both end in the default case, as cancel.
    switch (MessageBoxW(owner, question.c_str(), title.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return RecordChoice::append;
        case IDNO:
            return RecordChoice::replace;
        default:
            return RecordChoice::cancel;
    }
}
