#include "form_layout.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "display_scale.hpp"

namespace {

constexpr int padding = 5;
// An entry's default width, in average characters.
constexpr int entry_characters = 20;
// The status line wraps; a driver's reason with a path in it takes up to three lines.
constexpr int status_lines = 3;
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
    SelectObject(dc, old_font);
    ReleaseDC(controls.button, dc);

    const int pad = scaled(padding, dpi);
    const int text_height = metrics.tmHeight;
    const int entry_width = entry_characters * metrics.tmAveCharWidth + scaled(8, dpi);
    const int entry_height = text_height + scaled(8, dpi);
    const int button_width =
        std::max(static_cast<int>(button_text.cx) + scaled(24, dpi), scaled(75, dpi));
    const int button_height = text_height + scaled(10, dpi);

    // The box and its gap, then the text.
    const int show_width = show_text.cx + scaled(20, dpi);
    const int column_1 = pad + label_width + pad + pad;
    const int row_step = entry_height + 2 * pad;
    const int natural_width = column_1 + entry_width + pad + pad + show_width + pad;
    const int form_width = std::max(natural_width, client_width);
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
    const int status_height = status_lines * text_height;
    MoveWindow(controls.status, pad, status_top, form_width - 2 * pad, status_height, TRUE);
    return {natural_width, status_top + status_height + pad};
}
