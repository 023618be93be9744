// Places the form's controls in its grid: labels right-aligned in column 0, entries
// in column 1, "Show" beside the passphrase in column 2, the button centred under
// them and the status line across them below it, 5 px (at 96 DPI) around every
// control.
#pragma once

#include <windows.h>

#include <array>

struct FormControls {
    std::array<HWND, 5> labels;
    std::array<HWND, 5> entries;
    // The one among the entries that is a combo box with a drop-down list.
    HWND dropdown;
    // Beside the passphrase's entry.
    HWND show_password;
    HWND button;
    HWND status;
};

// Moves every control to fill a client area `client_width` wide, the entries' column
// taking what is beyond the form's own width, and returns the smallest client size
// that shows everything.
SIZE lay_out_form(const FormControls& controls, HFONT font, UINT dpi, int client_width);
