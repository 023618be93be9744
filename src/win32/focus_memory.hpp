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
    // While a send runs: the window holds the focus, out of every field, and `control`
    // gets it back (restore_if_held) unless the operator has moved it meanwhile; in a
    // window that is not active, once it is activated after the send.
    void hold(HWND control);
    void restore_if_held();

  private:
    HWND master;
    HWND remembered = nullptr;
};
