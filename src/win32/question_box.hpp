// A question with Yes and No, No the default, where Return and Escape both answer
// No: a task dialog (Windows Vista and later), or a message box where there is none.
#pragma once

#include <windows.h>

#include <string>

// True when the operator answered Yes.
bool ask_yes_no(HWND owner, const std::wstring& title, const std::wstring& text);
