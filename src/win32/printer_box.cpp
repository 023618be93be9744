#include "printer_box.hpp"

#include "translation.hpp"
#include "windows_text.hpp"

PrinterBox::PrinterBox(HWND box, HWND master, UINT read_message)
    : box(box), reading(master, read_message, list_printers) {}

std::optional<PrinterEntry> PrinterBox::chosen() const {
    const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR || static_cast<std::size_t>(index) >= entries.size()) {
        return std::nullopt;
    }
    return entries[static_cast<std::size_t>(index)];
}

bool PrinterBox::on_read() {
    if (!reading.is_running()) {
        return false;
    }
    const PrinterList list = reading.finish();
    const std::optional<PrinterEntry> before = chosen();
    const std::optional<std::size_t> choice =
        choice_in_new_list(list, before ? std::optional(before->label) : std::nullopt);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const PrinterEntry& entry : list.entries) {
        const std::wstring label = wide_from_utf8(shown_label(entry, translate_window_text));
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    entries = list.entries;
    SendMessageW(box, CB_SETCURSEL, choice ? static_cast<WPARAM>(*choice) : WPARAM(-1), 0);
    return true;
}
