#include "focus_memory.hpp"

void FocusMemory::focus(HWND control) {
    remembered = control;
    SetFocus(control);
}

void FocusMemory::on_activate(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(master, focused)) {
            remembered = focused;
        }
    }
}

void FocusMemory::restore() {
    if (remembered != nullptr && IsWindowEnabled(remembered)) {
        SetFocus(remembered);
    }
}

void FocusMemory::hand_over(HWND from, HWND to) {
    if (GetFocus() == from) {
        focus(to);
    } else if (GetFocus() == nullptr && remembered == from) {
        // The window is not active: the control it will give the focus to.
        remembered = to;
    }
}
