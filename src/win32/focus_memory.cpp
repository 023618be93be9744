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

void FocusMemory::hold(HWND control) {
    // With no focus in this thread the window is not active: it gives the focus to the
    // remembered control when it is, and a disabled one takes none. Remembered only
    // after the window has taken it, which would otherwise hand it straight back.
    remembered = nullptr;
    if (GetFocus() != nullptr) {
        SetFocus(master);
    }
    remembered = control;
}

void FocusMemory::restore_if_held() {
    if (GetFocus() == master) {
        restore();
    }
}
