// The status line under the button: how the last click ended. It is a live region
// (live_region): screen readers speak each new result wherever the focus is; the
// count that moves each second while a send runs raises no live-region event, and,
// the line never having the focus then, is not read out every second.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class StatusLine {
  public:
    StatusLine() = default;
    // Creates the line, empty, as a child of `master`.
    StatusLine(HWND master, int id);

    HWND handle() const { return line; }

    // Shows `text`; `make_room` lets the window grow for it before screen readers are
    // told, so that they read the line where it now stands.
    void show_text(const std::string& text, const std::function<void()>& make_room);
    // Shows `text` without announcing it.
    void show_progress(const std::string& text, const std::function<void()>& make_room);

  private:
    HWND line = nullptr;
};
