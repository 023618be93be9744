#include "record_save.hpp"

#include <commdlg.h>

#include <vector>

#include "click/record_saving.hpp"
#include "form/windows_text.hpp"
#include "question_box.hpp"
#include "translation.hpp"

std::string save_record_through_dialog(HWND owner, const SendRecord& record, SavedRows& saved) {
    // Pairs of a name and its pattern, each ending in a zero, the list in two.
    std::wstring filter = translated(record_texts::csv_files) + L" (*.csv)";
    filter += L'\0';
    filter += L"*.csv";
    filter += L'\0';
    filter += L'\0';
    const std::wstring title = translated(record_texts::dialog_title);
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring offered = wide_from_utf8(record_texts::file_name);
    std::copy(offered.begin(), offered.end(), file.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"csv";
    // No question from the dialog about a file that exists: the window's own asks
    // whether to add to it or replace it.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return {};
    }
    return save_session_record(
        record, saved, utf8_from_wide(file.data()),
        [owner](const std::string& question_title, const std::string& question) {
            return ask_append_or_replace(owner, wide_from_utf8(question_title),
                                         wide_from_utf8(question));
        },
        translate_window_text);
}
