#include "form_layout.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "display_scale.hpp"

namespace {

constexpr int padding = 5;
// An entry's default width, in average characters.
constexpr int entry_characters = 20;
// Lines the status line keeps free before any text comes, so that the usual results
// and reasons fit without the window changing its size; a longer text gets more.
constexpr int status_lines = 4;
// Names the drop-down list shows before it scrolls.
constexpr int dropdown_rows = 8;

SIZE text_extent(HDC dc, HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    return size;
}

// Shown as far as the form goes: its own style, whether or not the window shows yet.
bool is_shown(HWND control) {
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool is_combo_box(HWND control) {
    wchar_t name[32] = {};
    GetClassNameW(control, name, 32);
    return lstrcmpiW(name, WC_COMBOBOXW) == 0;
}

// A drop-down list shows its chosen entry in its field: the widest of its entries.
int widest_entry(HDC dc, HWND control) {
    if ((GetWindowLongW(control, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) {
        return 0;
    }
    int widest = 0;
    const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, index, 0);
        if (length <= 0) {
            continue;
        }
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(control, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size);
        widest = std::max<int>(widest, size.cx);
    }
    return widest;
}

// The flags a static control with SS_LEFT | SS_NOPREFIX draws its text with.
constexpr UINT status_text_format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

// The size the status line's text takes when wrapped to `width`: wider where one word
// is longer than the width.
SIZE wrapped_extent(HDC dc, HWND control, int width) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    RECT area{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), length, &area, status_text_format | DT_CALCRECT);
    return {area.right - area.left, area.bottom - area.top};
}

}  // namespace

SIZE lay_out_form(const FormControls& controls, HFONT font, UINT dpi, int client_width) {
    HDC dc = GetDC(controls.button);
    const HGDIOBJ old_font = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int label_width = 0;
    for (HWND label : controls.labels) {
        label_width = std::max<int>(label_width, text_extent(dc, label).cx);
    }
    const SIZE button_text = text_extent(dc, controls.button);
    const SIZE show_text = text_extent(dc, controls.show_password);
    const SIZE record_text =
        controls.record_button != nullptr ? text_extent(dc, controls.record_button) : SIZE{};
    int widest_list_entry = 0;
    for (HWND field : controls.fields) {
        widest_list_entry = std::max(widest_list_entry, widest_entry(dc, field));
    }

    const int pad = scaled(padding, dpi);
    const int text_height = metrics.tmHeight;
    // A drop-down list's field: its text, the margins around it and the arrow's button.
    const int list_width = widest_list_entry + scaled(12, dpi) + system_metric(SM_CXVSCROLL, dpi);
    const int entry_width = std::max(
        entry_characters * static_cast<int>(metrics.tmAveCharWidth) + scaled(8, dpi), list_width);
    const int entry_height = text_height + scaled(8, dpi);
    const int button_width =
        std::max(static_cast<int>(button_text.cx) + scaled(24, dpi), scaled(75, dpi));
    const int button_height = text_height + scaled(10, dpi);

    // The box and its gap, then the text.
    const int show_width = show_text.cx + scaled(20, dpi);
    const int column_1 = pad + label_width + pad + pad;
    const int row_step = entry_height + 2 * pad;
    // Wide enough for the status line's longest word, which a static control does not
    // break.
    const int status_word_width = wrapped_extent(dc, controls.status, 1).cx;
    const int natural_width = std::max(column_1 + entry_width + pad + pad + show_width + pad,
                                       pad + status_word_width + pad);
    const int form_width = std::max(natural_width, client_width);
    const int status_height =
        std::max(status_lines * text_height,
                 static_cast<int>(wrapped_extent(dc, controls.status, form_width - 2 * pad).cy));
    SelectObject(dc, old_font);
    ReleaseDC(controls.button, dc);
    const int stretched_entry_width = form_width - column_1 - pad - pad - show_width - pad;
    const int column_2 = form_width - pad - show_width;
    int top = pad;
    for (std::size_t row = 0; row < controls.fields.size(); ++row) {
        if (!is_shown(controls.labels[row])) {
            continue;
        }
        MoveWindow(controls.labels[row], pad, top + (entry_height - text_height) / 2, label_width,
                   text_height, TRUE);
        HWND field = controls.fields[row];
        if (is_combo_box(field)) {
            // A combo box's height takes in its list; its field is as high as an entry.
            SendMessageW(field, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                         entry_height - scaled(6, dpi));
            MoveWindow(field, column_1, top, stretched_entry_width,
                       entry_height + dropdown_rows * text_height, TRUE);
        } else {
            MoveWindow(field, column_1, top, stretched_entry_width, entry_height, TRUE);
        }
        if (row == controls.show_password_row) {
            MoveWindow(controls.show_password, column_2, top, show_width, entry_height, TRUE);
        }
        top += row_step;
    }
    const int button_top = top;
    MoveWindow(controls.button, (form_width - button_width) / 2, button_top, button_width,
               button_height, TRUE);
    const int status_top = button_top + button_height + 2 * pad;
    MoveWindow(controls.status, pad, status_top, form_width - 2 * pad, status_height, TRUE);
    const int bottom = status_top + status_height + pad;
    if (controls.record_button == nullptr || !is_shown(controls.record_button)) {
        return {natural_width, bottom};
    }
    const int record_width =
        std::max(static_cast<int>(record_text.cx) + scaled(24, dpi), scaled(75, dpi));
    MoveWindow(controls.record_button, (form_width - record_width) / 2, bottom + pad, record_width,
               button_height, TRUE);
    return {std::max(natural_width, pad + record_width + pad), bottom + pad + button_height + pad};
}
