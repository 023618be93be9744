#include "close_during_send.hpp"

#include <utility>

CloseDuringSend::CloseDuringSend(HWND master, std::function<bool()> may_close,
                                 std::function<bool()> sending)
    : master(master), may_close(std::move(may_close)), sending(std::move(sending)) {}

bool CloseDuringSend::handle_message(UINT message, LPARAM lparam, LRESULT& result) {
    switch (message) {
        case WM_CLOSE:
            // The window closes once the send has ended, never in the middle of it.
            if (!may_close()) {
                result = 0;
                return true;
            }
            return false;
        case WM_SETCURSOR:
            if (sending() && LOWORD(lparam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)));  // IDC_APPSTARTING
                result = TRUE;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void CloseDuringSend::refresh_pointer() const {
    // Asks the control under the pointer, if it is ours, to set the pointer again.
    POINT position{};
    GetCursorPos(&position);
    HWND under = WindowFromPoint(position);
    if (under == master || IsChild(master, under)) {
        SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}
