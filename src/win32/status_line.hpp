// The status line under the button: how the last click ended. Screen readers hear a
// new result by the line's name changing; the count that moves each second while a
// send runs is shown without telling them, so that they are not told every second.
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
    // Shows `text` without telling screen readers.
    void show_progress(const std::string& text, const std::function<void()>& make_room);

  private:
    HWND line = nullptr;
};
