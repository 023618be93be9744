/*
 * Fills a drop-down list from readings made on a worker thread, keeping a vector of entries beside
 * it so that a list index leads back to its entry. A refresh starts a reading, whose posted
 * message leads to on_read; the result is shown at once or waits in the hold until the list
 * closes.
 */
#include "printer_box.hpp"

#include <commctrl.h>

#include "form/windows_text.hpp"
#include "translation.hpp"

PrinterBox::PrinterBox(HWND box, HWND master, UINT read_message, std::function<void()> listed)
    : box(box), listed(std::move(listed)), reading(master, read_message, list_printers) {}

// The box's index is used directly on entries, so both must hold the same items in the same order.
std::optional<PrinterEntry> PrinterBox::chosen() const {
    const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR || static_cast<std::size_t>(index) >= entries.size()) {
        return std::nullopt;
    }
    return entries[static_cast<std::size_t>(index)];
}

void PrinterBox::refresh() {
    if (reading.is_running()) {
        read_again = true;
        return;
    }
    reading.start();
}

bool PrinterBox::on_read() {
    if (!reading.is_running()) {
        return false;
    }
    PrinterList list = reading.finish();
    if (read_again) {
        // What came may be from before the change: read once more.
        read_again = false;
        reading.start();
        return false;
    }
    if (const std::optional<PrinterList> shown_now = hold.arrived(std::move(list))) {
        show(*shown_now);
    }
    return true;
}

bool PrinterBox::on_notification(WORD code) {
    switch (code) {
        case CBN_DROPDOWN:
            hold.popup_shown();
            refresh();
            return false;
        case CBN_CLOSEUP:
            if (const std::optional<PrinterList> waited = hold.popup_hidden()) {
                show(*waited);
            }
            return false;
        default:
            return code == CBN_SELCHANGE;
    }
}

void PrinterBox::show(const PrinterList& list) {
    // Looked up before the box and entries change; the choice is carried over by label, since its
    // old index may mean another printer in the new list.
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
    // Shown while nothing is chosen: that nothing is connected.
    const std::wstring placeholder = wide_from_utf8(
        *list.placeholder.source == '\0' ? "" : shown(list.placeholder, translate_window_text));
    SendMessageW(box, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(placeholder.c_str()));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this call is the notice that the choice may differ.
    // It comes last, when chosen() already answers from the new entries.
    listed();
}
