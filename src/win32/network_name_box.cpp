#include "network_name_box.hpp"

#include "form/windows_text.hpp"
#include "network/networks_in_range.hpp"
#include "window_text.hpp"
#include "wlan_networks.hpp"

NetworkNameBox::NetworkNameBox(HWND box, HWND master, UINT read_message)
    : box(box),
      reading(master, read_message, [] { return networks_in_range(read_wlan_networks()); }) {}

void NetworkNameBox::on_read() {
    if (!reading.is_running()) {
        return;
    }
    std::vector<std::wstring> names;
    for (const std::string& name : reading.finish()) {
        names.push_back(wide_from_utf8(name));
    }
    if (const auto shown_now = hold.arrived(std::move(names))) {
        show(*shown_now);
    }
}

void NetworkNameBox::show(const std::vector<std::wstring>& names) {
    if (names == listed) {
        return;
    }
    // Emptying the list empties the edit field too; the text stays the operator's,
    // with its selection.
    const std::wstring text = window_text(box);
    const LRESULT selection = SendMessageW(box, CB_GETEDITSEL, 0, 0);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SetWindowTextW(box, text.c_str());
    SendMessageW(
        box, CB_SETEDITSEL, 0,
        MAKELPARAM(LOWORD(static_cast<DWORD>(selection)), HIWORD(static_cast<DWORD>(selection))));
    listed = names;
}

void NetworkNameBox::on_notification(WORD code) {
    switch (code) {
        case CBN_DROPDOWN:
            // The list opens showing a name that begins like the text, and would put
            // that name in the field when it closes unpicked; keep the text for then.
            text_before_dropdown = window_text(box);
            hold.popup_shown();
            refresh();
            break;
        case CBN_SELENDCANCEL:
            if (text_before_dropdown) {
                SetWindowTextW(box, text_before_dropdown->c_str());
            }
            break;
        case CBN_CLOSEUP:
            text_before_dropdown.reset();
            if (const auto waited = hold.popup_hidden()) {
                show(*waited);
            }
            break;
        default:
            break;
    }
}
