// The window's questions. A question with Yes and No, No the default, where Return and Escape both
// answer No: a task dialog (Windows Vista and later), or a message box where there is none.
#pragma once

#include <windows.h>

#include <string>

#include "click/record_saving.hpp"

// True when the operator answered Yes.
bool ask_yes_no(HWND owner, const std::wstring& title, const std::wstring& text);

// The question about a record file that holds lines: "Add to the end" (the default),
// "Replace" and "Cancel"; Escape cancels.
RecordChoice ask_append_or_replace(HWND owner, const std::wstring& title, const std::wstring& text);
