// Sizes and fonts for the monitor a window is on. The calls that know a window's
// own DPI came with Windows 10; older systems get the system DPI.
#pragma once

#include <windows.h>

UINT dpi_of(HWND window);

// A length given at 96 DPI, at `dpi`.
int scaled(int length_at_96_dpi, UINT dpi);

// A size from GetSystemMetrics (SM_CXVSCROLL, ...) at `dpi`.
int system_metric(int index, UINT dpi);

// The system's message font at `dpi`; the caller deletes it.
HFONT create_message_font(UINT dpi);

// The outer size of a window whose client area is `client`.
SIZE window_size_for_client(SIZE client, DWORD style, UINT dpi);
