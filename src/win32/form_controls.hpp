// Creating the form's controls on the top-level window: each visible, the focusable
// ones in the Tab order in the order they are created. The layout places them.
#pragma once

#include <windows.h>

#include <string>

// A right-aligned label of row `row` (its id is control_ids::first_label + row).
HWND create_label(HWND master, int row, const std::string& text);
HWND create_entry(HWND master, int id, const std::string& initial_text, DWORD style = 0);
HWND create_combo_box(HWND master, int id, DWORD style);
// A push button or check box, by its BS_ style.
HWND create_button(HWND master, int id, const std::string& text, DWORD style);
// A static line of text that takes no focus and shows "&" as it is.
HWND create_text_line(HWND master, int id);
// The serial speeds, the default chosen.
HWND create_speed_box(HWND master, int id);
