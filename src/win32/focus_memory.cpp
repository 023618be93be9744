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

void FocusMemory::hold_if_focused(HWND control) {
    if (GetFocus() == control) {
        remembered = control;
        SetFocus(master);
    }
}

void FocusMemory::restore_if_held() {
    if (GetFocus() == master) {
        restore();
    }
}
