// The window's outer size from the client area its controls need: it grows where a
// text needs more room than it has, and never becomes smaller than what shows every
// control; it never shrinks under the operator's hands.
#pragma once

#include <windows.h>

// The outer size of `master` for a client area of `client` at `dpi`.
SIZE outer_size(HWND master, SIZE client, UINT dpi);
// Gives `master` the size whose client area is `needed`.
void size_to(HWND master, SIZE needed, UINT dpi);
// Makes `master` larger where its client area is smaller than `needed`.
void grow_to(HWND master, SIZE needed, UINT dpi);
// Gives `master` the height `needed` asks for, keeping its width.
void set_height_for(HWND master, SIZE needed, UINT dpi);
// Answers WM_GETMINMAXINFO: never smaller than `needed`.
void limit_to(HWND master, SIZE needed, UINT dpi, LPARAM minmaxinfo);
// Takes the place and size that WM_DPICHANGED suggests.
void move_to_suggested(HWND master, LPARAM suggested_rect);
