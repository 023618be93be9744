#include "live_region.hpp"

#include <oleacc.h>

namespace {

// UI Automation's LiveSetting property, and its value "polite": spoken once the screen
// reader has finished what it is saying (uiautomationclient.h, not in every SDK).
constexpr GUID live_setting_property{
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG polite = 1;
constexpr GUID acc_prop_services_class{
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID acc_prop_services_interface{
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

}  // namespace

bool mark_as_live_region(HWND control) {
    // COM for the window's thread, for the rest of the process; S_FALSE when it was
    // already.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return false;
    }
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(acc_prop_services_class, nullptr, CLSCTX_INPROC_SERVER,
                                acc_prop_services_interface,
                                reinterpret_cast<void**>(&services)))) {
        return false;
    }
    VARIANT setting{};
    setting.vt = VT_I4;
    setting.lVal = polite;
    const HRESULT result =
        services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT),
                              static_cast<DWORD>(CHILDID_SELF), live_setting_property, setting);
    services->Release();
    return SUCCEEDED(result);
}

void announce_live_region(HWND control) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}
