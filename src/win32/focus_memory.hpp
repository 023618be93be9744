// Where the keyboard focus goes back to, as in a dialog box: the control that had it
// when the window was last deactivated, or the one a click asked for; a disabled
// control (the button while a send runs) takes none, and the window holds the focus
// until it is back.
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
    // Before `control` is disabled: a disabled control keeps no focus, so the window
    // holds it until the control is enabled again (then call restore_if_held).
    void hold_if_focused(HWND control);
    void restore_if_held();

  private:
    HWND master;
    HWND remembered = nullptr;
};
