/*
 * Builds the form's child controls from the system's own window classes. Each maker adds its class
 * and styles and goes through one shared call, which makes the control a visible child of the
 * window under its identifier. Texts come in as UTF-8 and are widened on the way.
 */
#include "form_controls.hpp"

#include <commctrl.h>

#include <string>

#include "control_ids.hpp"
#include "devices/printer_list.hpp"
#include "form/windows_text.hpp"

namespace {

constexpr DWORD child_style = WS_CHILD | WS_VISIBLE;

// For a child window, CreateWindowExW takes the identifier in its menu parameter.
HMENU id_handle(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

HWND create(HWND master, DWORD extended_style, const wchar_t* kind, const std::wstring& text,
            DWORD style, int id) {
    // Position and size start at zero, so nothing shows until the control is laid out.
    return CreateWindowExW(extended_style, kind, text.c_str(), child_style | style, 0, 0, 0, 0,
                           master, id_handle(id), nullptr, nullptr);
}

}  // namespace

HWND create_label(HWND master, int row, const std::string& text) {
    // Row 0 gets identifier 201, row 6 gets 207.
    return create(master, 0, WC_STATICW, wide_from_utf8(text), SS_RIGHT,
                  control_ids::first_label + row);
}

HWND create_entry(HWND master, int id, const std::string& initial_text, DWORD style) {
    return create(master, WS_EX_CLIENTEDGE, WC_EDITW, wide_from_utf8(initial_text),
                  WS_TABSTOP | ES_AUTOHSCROLL | style, id);
}

HWND create_combo_box(HWND master, int id, DWORD style) {
    return create(master, 0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | style, id);
}

HWND create_button(HWND master, int id, const std::string& text, DWORD style) {
    return create(master, 0, WC_BUTTONW, wide_from_utf8(text), WS_TABSTOP | style, id);
}

HWND create_text_line(HWND master, int id) {
    // Without SS_NOPREFIX an ampersand in the text would vanish and underline the next letter.
    return create(master, 0, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, id);
}

HWND create_speed_box(HWND master, int id) {
    HWND box = create_combo_box(master, id, CBS_DROPDOWNLIST);
    for (const std::int32_t speed : serial_speeds) {
        const LRESULT index = SendMessageW(
            box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(speed).c_str()));
        // Selects by the index the box returned for this entry.
        if (speed == default_serial_speed) {
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
    }
    return box;
}
