// Places the form's controls in its grid: labels right-aligned in column 0, fields
// in column 1, "Show" beside the passphrase in column 2, the button centred under
// them, the status line across them below it and "Save record…" under that, 5 px (at 96 DPI) around
// every control. Every text shows whole: the label column is as wide as the widest label, a
// drop-down list as wide as its longest entry, and the status line keeps room for a
// few lines and as many more as its text needs.
#pragma once

#include <windows.h>

#include <vector>

struct FormControls {
    // Row by row: the label and its field (an entry or a combo box). A row whose label
    // is hidden takes no room.
    std::vector<HWND> labels;
    std::vector<HWND> fields;
    // Beside the field of row show_password_row.
    HWND show_password;
    std::size_t show_password_row;
    HWND button;
    HWND status;
    // "Save record…", centred under the status line; no room while hidden.
    HWND record_button = nullptr;
};

// Moves every control to fill a client area `client_width` wide, the entries' column
// taking what is beyond the form's own width, and returns the smallest client size
// that shows everything: its width, and its height at `client_width` (a narrower
// window wraps the status line into more lines).
SIZE lay_out_form(const FormControls& controls, HFONT font, UINT dpi, int client_width);
