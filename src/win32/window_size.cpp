/*
 * Turns the client area the controls need into outer window sizes and applies them. Callers
 * measure in client pixels, while Windows sets and limits the outer size, so the needed sizes pass
 * through outer_size first.
 */
#include "window_size.hpp"

#include <algorithm>

#include "display_scale.hpp"

namespace {

void resize(HWND master, SIZE outer) {
    SetWindowPos(master, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

SIZE outer_size(HWND master, SIZE client, UINT dpi) {
    return window_size_for_client(client, static_cast<DWORD>(GetWindowLongPtrW(master, GWL_STYLE)),
                                  dpi);
}

void size_to(HWND master, SIZE needed, UINT dpi) {
    resize(master, outer_size(master, needed, dpi));
}

void grow_to(HWND master, SIZE needed, UINT dpi) {
    RECT client{};
    GetClientRect(master, &client);
    // A resize brings a WM_SIZE, whose handler comes back here; this return ends the round once
    // everything fits.
    if (needed.cx <= client.right && needed.cy <= client.bottom) {
        return;
    }
    // Each side grows on its own: a 400x300 client that needs 350x320 becomes 400x320.
    resize(master, outer_size(master,
                              {std::max(needed.cx, client.right - client.left),
                               std::max(needed.cy, client.bottom - client.top)},
                              dpi));
}

void set_height_for(HWND master, SIZE needed, UINT dpi) {
    RECT window{};
    GetWindowRect(master, &window);
    // Unlike grow_to, this can also make the window lower, as when the speed row is hidden.
    resize(master, {window.right - window.left, outer_size(master, needed, dpi).cy});
}

void limit_to(HWND master, SIZE needed, UINT dpi, LPARAM minmaxinfo) {
    auto* limits = reinterpret_cast<MINMAXINFO*>(minmaxinfo);
    const SIZE smallest = outer_size(master, needed, dpi);
    limits->ptMinTrackSize = {smallest.cx, smallest.cy};
}

void move_to_suggested(HWND master, LPARAM suggested_rect) {
    const auto* suggested = reinterpret_cast<const RECT*>(suggested_rect);
    SetWindowPos(master, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
