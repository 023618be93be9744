// Work that the window's first sight does not need (reading the lists, watching for
// printers plugged in) starts once the window has drawn its first frame: started
// before, it would hold back the window's appearance on the display, whose request
// leaves only when the UI thread first waits for events, and slow its first paint.
#pragma once

#include <functional>

class QWidget;

// Runs `work` on the UI thread once, just after `window` has painted for the first
// time; never when `window` goes first.
void after_first_frame(QWidget* window, std::function<void()> work);
