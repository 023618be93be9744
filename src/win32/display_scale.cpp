/*
 * Gives sizes, a font and window frames for a stated DPI. The user32 functions that take a DPI are
 * looked up by name, once each, because older Windows versions lack them; without them the code
 * falls back on the calls that know only the system's DPI.
 */
#include "display_scale.hpp"

namespace {

// Null when user32.dll does not export the name, so callers test the pointer before using it.
template <typename Function>
Function user32_function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    const UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

UINT dpi_of(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto get_dpi_for_window =
        user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (get_dpi_for_window != nullptr) {
        if (const UINT dpi = get_dpi_for_window(window); dpi != 0) {
            return dpi;
        }
    }
    return system_dpi();
}

int scaled(int length_at_96_dpi, UINT dpi) {
    // MulDiv rounds to the nearest whole number: 5 at 144 DPI is 7.5 and gives 8.
    return MulDiv(length_at_96_dpi, static_cast<int>(dpi), 96);
}

int system_metric(int index, UINT dpi) {
    using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
    static const auto metrics_for_dpi =
        user32_function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (metrics_for_dpi != nullptr) {
        return metrics_for_dpi(index, dpi);
    }
    // GetSystemMetrics answers for the system's DPI, hence the ratio: 20 at a system DPI of 96
    // becomes 30 for 144.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(system_dpi()));
}

HFONT create_message_font(UINT dpi) {
    using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto parameters_for_dpi =
        user32_function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parameters_for_dpi == nullptr ||
        !parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // The height came for the system's DPI. Its sign survives the scaling: -12 at 96 becomes
        // -18 at 144.
        metrics.lfMessageFont.lfHeight = MulDiv(
            metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(system_dpi()));
    }
    // Chosen by its name for the user's own script: a message font that names the
    // Western character set would be matched to a font without Chinese letters where no
    // linked font stands in for them.
    metrics.lfMessageFont.lfCharSet = DEFAULT_CHARSET;
    // The caller owns the font and frees it with DeleteObject.
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

SIZE window_size_for_client(SIZE client, DWORD style, UINT dpi) {
    using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust_for_dpi =
        user32_function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, client.cx, client.cy};
    if (adjust_for_dpi == nullptr || !adjust_for_dpi(&frame, style, FALSE, 0, dpi)) {
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    }
    // The frame grows outwards from the client area at 0,0, so left and top can be negative: -8 to
    // 408 makes 416 for a client 400 wide.
    return {frame.right - frame.left, frame.bottom - frame.top};
}
