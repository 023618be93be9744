// "Save record…"'s click: the system's save dialog, the question about a file that
// already holds lines, and the save of the session's record.
#pragma once

#include <windows.h>

#include <string>

#include "click/record_saving.hpp"

// The status line's words saying where the record went, or empty when the operator
// cancelled.
std::string save_record_through_dialog(HWND owner, const SendRecord& record, SavedRows& saved);
