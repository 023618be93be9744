// The window moved between monitors of 96 and 144 DPI, in this process: Wine moves no
// window between monitors of different DPI, so the test sends WM_DPICHANGED with the
// rectangle Windows would suggest, the window's size scaled by the new DPI. Run by the
// 64-bit suite only (tests/win32/CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "wifi_setting_tool.hpp"

namespace {

LRESULT CALLBACK forward_to_tool(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (WifiSettingTool* tool = WifiSettingTool::of(window)) {
        LRESULT result = 0;
        if (tool->handle_message(message, wparam, lparam, result)) {
            return result;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

SIZE size_of(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return {area.right - area.left, area.bottom - area.top};
}

// The smallest size the window lets itself be given.
SIZE smallest_size(HWND window) {
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
}

SIZE larger(SIZE a, SIZE b) {
    return {std::max(a.cx, b.cx), std::max(a.cy, b.cy)};
}

// Sends what Windows sends when the window reaches a monitor of `to` DPI; returns the
// size it suggested.
SIZE move_to_dpi(HWND window, UINT from, UINT to) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    const SIZE size = size_of(window);
    suggested.right =
        suggested.left + MulDiv(size.cx, static_cast<int>(to), static_cast<int>(from));
    suggested.bottom =
        suggested.top + MulDiv(size.cy, static_cast<int>(to), static_cast<int>(from));
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    return {suggested.right - suggested.left, suggested.bottom - suggested.top};
}

// Every control that shows lies inside the client area.
void every_control_is_inside(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        RECT area{};
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
        EXPECT_GE(area.left, client.left) << GetDlgCtrlID(child);
        EXPECT_GE(area.top, client.top) << GetDlgCtrlID(child);
        EXPECT_LE(area.right, client.right) << GetDlgCtrlID(child);
        EXPECT_LE(area.bottom, client.bottom) << GetDlgCtrlID(child);
    }
}

}  // namespace

// Beside SIZE, for the checks to find them.
static bool operator==(SIZE a, SIZE b) {
    return a.cx == b.cx && a.cy == b.cy;
}

static std::ostream& operator<<(std::ostream& out, SIZE size) {
    return out << size.cx << "x" << size.cy;
}

// From 96 to 144 DPI and back: at each the window takes the size suggested unless that
// is smaller than what shows every control at that DPI, and back at 96 it is the size
// it had there (moved from 144 to 96, it used to keep the 144-DPI minimum: 1.5 times
// too large).
TEST(DpiChangeTest, WindowTakesEachDpisOwnSize) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = forward_to_tool;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"DpiChangeTest";
    RegisterClassExW(&window_class);
    HWND master = CreateWindowExW(0, L"DpiChangeTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(master, nullptr);
    {
        WifiSettingTool tool(master);
        HDC screen = GetDC(nullptr);
        const UINT start_dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(start_dpi, 96u) << "Wine's own DPI";

        const SIZE at_96 = size_of(master);
        const SIZE smallest_at_96 = smallest_size(master);
        EXPECT_EQ(at_96, smallest_at_96) << "the window opens at its smallest size";
        every_control_is_inside(master);

        const SIZE suggested_144 = move_to_dpi(master, 96, 144);
        const SIZE smallest_at_144 = smallest_size(master);
        EXPECT_GT(smallest_at_144.cx, smallest_at_96.cx);
        EXPECT_GT(smallest_at_144.cy, smallest_at_96.cy);
        EXPECT_EQ(size_of(master), larger(suggested_144, smallest_at_144));
        every_control_is_inside(master);

        const SIZE suggested_96 = move_to_dpi(master, 144, 96);
        EXPECT_EQ(smallest_size(master), smallest_at_96);
        EXPECT_EQ(size_of(master), larger(suggested_96, smallest_at_96));
        every_control_is_inside(master);
    }
    DestroyWindow(master);
}
