// Where the keyboard focus goes back to, as in a dialog box: the control that had it
// when the window was last deactivated, or the one a click asked for; a disabled
// control takes none.
#pragma once

#include <windows.h>

class FocusMemory {
  public:
    explicit FocusMemory(HWND master) : master(master) {}

    // Remembers `control`, which gets the focus when the window gets it.
    void remember(HWND control) { remembered = control; }
    // Remembers `control` and gives it the focus.
    void focus(HWND control);
    // On WM_ACTIVATE: remembers the focused control when the window is deactivated.
    void on_activate(WPARAM state);
    // On WM_SETFOCUS: gives the focus back.
    void restore();
    // Gives the focus from `from` to `to` where `from` has it, or would get it back
    // when the window is activated again; elsewhere the operator has moved it.
    void hand_over(HWND from, HWND to);

  private:
    HWND master;
    HWND remembered = nullptr;
};
