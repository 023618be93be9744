// The text a control shows, read the one way every part of the window reads it.
#pragma once

#include <windows.h>

#include <string>

std::wstring window_text(HWND window);
