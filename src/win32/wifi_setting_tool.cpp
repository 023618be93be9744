#include "wifi_setting_tool.hpp"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>

#include "control_ids.hpp"
#include "device_watch.hpp"
#include "display_scale.hpp"
#include "form/form_texts.hpp"
#include "form/windows_text.hpp"
#include "form_controls.hpp"
#include "form_layout.hpp"
#include "network_name_box.hpp"
#include "printer_box.hpp"
#include "printing/standard_streams.hpp"
#include "question_box.hpp"
#include "translation.hpp"
#include "window_text.hpp"

namespace {

// Posted by the worker thread when its send cycle has ended.
constexpr UINT send_finished_message = WM_APP + 1;
// Posted by the reading threads when they have read the networks in range, or the
// printers connected.
constexpr UINT networks_read_message = WM_APP + 2;
constexpr UINT printers_read_message = WM_APP + 3;
// The click flow's tick, a timer of master's.
constexpr UINT_PTR tick_timer = 1;
// Posted by a look's thread with the look's number and result.
constexpr UINT look_done_message = WM_APP + 10;
// The watch's wake-up, a timer of master's.
constexpr UINT_PTR watch_timer = 2;

// Asks the control under the pointer, if it is ours, to set the pointer again.
void refresh_pointer(HWND master) {
    POINT position{};
    GetCursorPos(&position);
    HWND under = WindowFromPoint(position);
    if (under == master || IsChild(master, under)) {
        SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}

}  // namespace

WifiSettingTool::WifiSettingTool(HWND master)
    : master(master), send_thread(master, send_finished_message), looks(master, look_done_message) {
    SetWindowTextW(master, translated(form_texts::window_title).c_str());
    // Created row by row, so that Tab follows the rows.
    ip_label = create_label(master, 0, translate_window_text(form_texts::ip_label));
    ip_entry = create_entry(master, control_ids::ip_entry, form_texts::initial_ip);
    netmask_label = create_label(master, 1, translate_window_text(form_texts::netmask_label));
    netmask_entry = create_entry(master, control_ids::netmask_entry, form_texts::initial_netmask);
    gateway_label = create_label(master, 2, translate_window_text(form_texts::gateway_label));
    gateway_entry = create_entry(master, control_ids::gateway_entry, form_texts::initial_gateway);
    ssid_label = create_label(master, 3, translate_window_text(form_texts::ssid_label));
    // The networks in range to pick from; the text stays what is typed.
    ssid_entry = create_combo_box(master, control_ids::ssid_entry, CBS_DROPDOWN | CBS_AUTOHSCROLL);
    password_label = create_label(master, 4, translate_window_text(form_texts::password_label));
    password_entry = create_entry(master, control_ids::password_entry, "", ES_PASSWORD);
    // Common Controls 6 would show a bullet; the form shows one "*" per character.
    SendMessageW(password_entry, EM_SETPASSWORDCHAR, L'*', 0);
    // Beside the passphrase, before the button in the Tab order; unchecked at every start.
    show_password_check =
        create_button(master, control_ids::show_password,
                      translate_window_text(form_texts::show_password), BS_AUTOCHECKBOX);
    // Which printer a click writes to, and a serial port's speed (shown for one only).
    printer_label = create_label(master, 5, translate_window_text(form_texts::printer_label));
    printer_box = create_combo_box(master, control_ids::printer_box, CBS_DROPDOWNLIST);
    speed_label = create_label(master, 6, translate_window_text(form_texts::speed_label));
    speed_box = create_speed_box(master, control_ids::speed_box);
    ShowWindow(speed_label, SW_HIDE);
    ShowWindow(speed_box, SW_HIDE);
    set_button = create_button(master, control_ids::set_button,
                               translate_window_text(form_texts::set_button), BS_PUSHBUTTON);
    // Says how the last click ended until the next one; empty before the first.
    status_line = create_text_line(master, control_ids::status_line);
    SetWindowLongPtrW(master, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    apply_font(dpi_of(master));
    lay_out();
    const SIZE outer = outer_size(min_client);
    SetWindowPos(master, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // As in a dialog box, the first entry has the focus when the window opens, with
    // its text selected so that typing replaces it.
    focus_to_restore = ip_entry;
    SendMessageW(ip_entry, EM_SETSEL, 0, -1);
    networks = std::make_unique<NetworkNameBox>(ssid_entry, master, networks_read_message);
    printers = std::make_unique<PrinterBox>(printer_box, master, printers_read_message, [this] {
        // A longer name than before widens the window.
        grow_to_fit();
        update_speed_row();
        flow.printers_listed();
    });
    // The printer row follows printers and serial ports plugged in and out.
    device_watch = std::make_unique<DeviceWatch>(master);
    // The printers first (a click needs them), the networks once they have come: two
    // threads started at once deadlock the 32-bit program under qemu-i386 (docs/DEVELOPING.md).
    printers->refresh();
    // The printer's address is looked at once it has settled, the initial one too.
    flow.address_changed();
}

WifiSettingTool::~WifiSettingTool() {
    if (IsWindow(master)) {
        SetWindowLongPtrW(master, GWLP_USERDATA, 0);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
}

WifiSettingTool* WifiSettingTool::of(HWND master) {
    return reinterpret_cast<WifiSettingTool*>(GetWindowLongPtrW(master, GWLP_USERDATA));
}

void WifiSettingTool::apply_font(UINT new_dpi) {
    dpi = new_dpi;
    HFONT new_font = create_message_font(dpi);
    for (HWND control :
         {ip_label, netmask_label, gateway_label, ssid_label, password_label, printer_label,
          speed_label, ip_entry, netmask_entry, gateway_entry, ssid_entry, password_entry,
          show_password_check, printer_box, speed_box, set_button, status_line}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(new_font), TRUE);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    font = new_font;
}

void WifiSettingTool::lay_out() {
    const FormControls controls{{ip_label, netmask_label, gateway_label, ssid_label, password_label,
                                 printer_label, speed_label},
                                {ip_entry, netmask_entry, gateway_entry, ssid_entry, password_entry,
                                 printer_box, speed_box},
                                show_password_check,
                                4,
                                set_button,
                                status_line};
    RECT client{};
    GetClientRect(master, &client);
    min_client = lay_out_form(controls, font, dpi, client.right - client.left);
}

void WifiSettingTool::grow_to_fit() {
    lay_out();
    RECT client{};
    GetClientRect(master, &client);
    if (min_client.cx <= client.right && min_client.cy <= client.bottom) {
        return;
    }
    const SIZE outer = outer_size({std::max(min_client.cx, client.right - client.left),
                                   std::max(min_client.cy, client.bottom - client.top)});
    SetWindowPos(master, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE WifiSettingTool::outer_size(SIZE client) const {
    return window_size_for_client(client, static_cast<DWORD>(GetWindowLongPtrW(master, GWL_STYLE)),
                                  dpi);
}

bool WifiSettingTool::handle_message(UINT message, WPARAM wparam, LPARAM lparam,
                                     LRESULT& result) noexcept {
    try {
        switch (message) {
            case WM_COMMAND:
                result = 0;
                return on_command(LOWORD(wparam), HIWORD(wparam));
            case look_done_message:
                looks.on_done(wparam, lparam);
                result = 0;
                return true;
            case networks_read_message:
                networks->on_read();
                result = 0;
                return true;
            case printers_read_message:
                on_printers_read();
                result = 0;
                return true;
            case send_finished_message:
                flow.send_finished(send_thread.finish());
                result = 0;
                return true;
            case WM_TIMER:
                if (wparam != tick_timer && wparam != watch_timer) {
                    return false;
                }
                KillTimer(master, wparam);
                if (wparam == tick_timer) {
                    flow.tick();
                } else {
                    flow.watch_tick();
                }
                result = 0;
                return true;
            case WM_CLOSE:
                // The window closes once the send has ended, never in the middle of it.
                if (!flow.may_close()) {
                    result = 0;
                    return true;
                }
                return false;
            case WM_SETCURSOR:
                if (flow.is_sending() && LOWORD(lparam) == HTCLIENT) {
                    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)));  // IDC_APPSTARTING
                    result = TRUE;
                    return true;
                }
                return false;
            case WM_ACTIVATE:
                on_activate(wparam);
                return false;
            case WM_SETFOCUS:
                restore_focus();
                result = 0;
                return true;
            case WM_SIZE:
                // Narrower, the status line may wrap into more lines than fit.
                grow_to_fit();
                result = 0;
                return true;
            case WM_GETMINMAXINFO: {
                // Never smaller than what shows every control.
                auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
                const SIZE smallest = outer_size(min_client);
                limits->ptMinTrackSize = {smallest.cx, smallest.cy};
                result = 0;
                return true;
            }
            case WM_DPICHANGED: {
                // The font and the layout at the new DPI first: the size Windows
                // suggests is held to the smallest size that shows every control, which
                // must be the new DPI's, not the old one's. Its WM_SIZE places the
                // controls.
                apply_font(HIWORD(wparam));
                lay_out();
                const auto* suggested = reinterpret_cast<const RECT*>(lparam);
                SetWindowPos(master, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                result = 0;
                return true;
            }
            case WM_DEVICECHANGE:
                if (DeviceWatch::tells_of_a_change(wparam, lparam)) {
                    printers->refresh();
                }
                result = TRUE;
                return true;
            default:
                return false;
        }
    } catch (const std::exception& error) {
        // The click has its own boundary; this one keeps anything else out of the
        // system's frames.
        std::cerr << "Window message " << message << " failed: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Window message " << message << " failed" << std::endl;
    }
    result = 0;
    return true;
}

std::string WifiSettingTool::text_of(HWND entry) const {
    return utf8_from_wide(window_text(entry));
}

void WifiSettingTool::on_activate(WPARAM state) {
    // Dialog boxes keep the focused control across a switch to another window.
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(master, focused)) {
            focus_to_restore = focused;
        }
    }
}

void WifiSettingTool::restore_focus() {
    HWND target = focus_to_restore != nullptr ? focus_to_restore : ip_entry;
    // A disabled button takes no focus; the window keeps it until the button is back.
    if (IsWindowEnabled(target)) {
        SetFocus(target);
    }
}

std::string WifiSettingTool::translate(const char* source) const {
    return translate_window_text(source);
}

WifiSettings WifiSettingTool::values() const {
    return {text_of(ip_entry), text_of(netmask_entry), text_of(gateway_entry), text_of(ssid_entry),
            text_of(password_entry)};
}

std::optional<PrinterEntry> WifiSettingTool::chosen_printer() const {
    std::optional<PrinterEntry> printer = printers->chosen();
    if (printer && printer->choice.kind == PrinterChoice::Kind::serial) {
        const LRESULT speed = SendMessageW(speed_box, CB_GETCURSEL, 0, 0);
        if (speed >= 0 && static_cast<std::size_t>(speed) < serial_speeds.size()) {
            printer->choice.baudrate = serial_speeds[static_cast<std::size_t>(speed)];
        }
    }
    return printer;
}

bool WifiSettingTool::is_listing_printers() const {
    return printers->is_refreshing();
}

bool WifiSettingTool::lists_no_printer() const {
    return SendMessageW(printer_box, CB_GETCOUNT, 0, 0) == 0;
}

void WifiSettingTool::show_error(const std::string& text) {
    MessageBoxW(master, wide_from_utf8(text).c_str(), translated(form_texts::error_title).c_str(),
                MB_ICONERROR | MB_OK);
}

bool WifiSettingTool::ask(const std::string& title, const std::string& question) {
    return ask_yes_no(master, wide_from_utf8(title), wide_from_utf8(question));
}

void WifiSettingTool::focus_field(FormField field) {
    HWND entry = entry_of(field);
    focus_to_restore = entry;
    SetFocus(entry);
    if (entry == ssid_entry) {
        SendMessageW(entry, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    } else {
        SendMessageW(entry, EM_SETSEL, 0, -1);
    }
}

void WifiSettingTool::focus_printer_row() {
    focus_to_restore = printer_box;
    SetFocus(printer_box);
}

HWND WifiSettingTool::entry_of(FormField field) const {
    // In the order of FormField, which is the form's.
    const HWND entries[] = {ip_entry, netmask_entry, gateway_entry, ssid_entry, password_entry};
    return entries[static_cast<std::size_t>(field)];
}

bool WifiSettingTool::on_command(WORD id, WORD code) {
    switch (id) {
        case control_ids::set_button:
            if (code == BN_CLICKED) {
                flow.click();
            }
            return true;
        case control_ids::show_password:
            if (code == BN_CLICKED) {
                on_show_password_clicked();
            }
            return true;
        case control_ids::ssid_entry:
            networks->on_notification(code);
            return true;
        case control_ids::ip_entry:
        case control_ids::netmask_entry:
            if (code == EN_CHANGE) {
                flow.address_changed();
            }
            return true;
        case control_ids::printer_box:
            on_printer_box_notification(code);
            return true;
        default:
            return false;
    }
}

void WifiSettingTool::on_show_password_clicked() {
    const bool shown = SendMessageW(show_password_check, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageW(password_entry, EM_SETPASSWORDCHAR, shown ? 0 : L'*', 0);
    InvalidateRect(password_entry, nullptr, TRUE);
}

void WifiSettingTool::on_printers_read() {
    if (printers->on_read() && !networks_read_at_start) {
        networks_read_at_start = true;
        networks->refresh();
    }
}

void WifiSettingTool::on_printer_box_notification(WORD code) {
    switch (code) {
        case CBN_DROPDOWN:
            printers->on_dropdown();
            break;
        case CBN_CLOSEUP:
            printers->on_closeup();
            break;
        case CBN_SELCHANGE:
            update_speed_row();
            break;
        default:
            break;
    }
}

void WifiSettingTool::update_speed_row() {
    const auto printer = chosen_printer();
    const bool shown = printer && printer->choice.kind == PrinterChoice::Kind::serial;
    // The style, not IsWindowVisible: the window may not show yet.
    if (shown == ((GetWindowLongW(speed_box, GWL_STYLE) & WS_VISIBLE) != 0)) {
        return;
    }
    ShowWindow(speed_label, shown ? SW_SHOW : SW_HIDE);
    ShowWindow(speed_box, shown ? SW_SHOW : SW_HIDE);
    // The window grows or shrinks by the row, keeping its width.
    lay_out();
    RECT window{};
    GetWindowRect(master, &window);
    const SIZE outer = outer_size(min_client);
    SetWindowPos(master, nullptr, 0, 0, window.right - window.left, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WifiSettingTool::show_busy(bool busy) {
    if (busy) {
        const bool button_had_focus = GetFocus() == set_button;
        EnableWindow(set_button, FALSE);
        if (button_had_focus) {
            // A disabled control keeps no focus; the window holds it until the send ends.
            focus_to_restore = set_button;
            SetFocus(master);
        }
    } else {
        EnableWindow(set_button, TRUE);
        if (GetFocus() == master) {
            restore_focus();
        }
    }
    refresh_pointer(master);
}

void WifiSettingTool::start_send(std::function<SendOutcome()> cycle) {
    if (!send_thread.start(std::move(cycle))) {
        flow.send_finished(SendOutcome::not_sent(Message{
            TRANSLATABLE("WifiSettingTool", "no thread could be started for the send"), {}}));
    }
}

void WifiSettingTool::show_status(const std::string& text) {
    SetWindowTextW(status_line, wide_from_utf8(text).c_str());
    // A text longer than the room kept for it makes the window taller.
    grow_to_fit();
    // Screen readers announce the line by its name; tell them it changed.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, status_line, OBJID_CLIENT, CHILDID_SELF);
}

void WifiSettingTool::close() {
    DestroyWindow(master);
}

void WifiSettingTool::schedule_tick(std::chrono::milliseconds delay) {
    // Setting the timer again replaces the tick still to come.
    SetTimer(master, tick_timer, static_cast<UINT>(delay.count()), nullptr);
}

void WifiSettingTool::end_program() {
    end_process_now(0);
}

void WifiSettingTool::show_progress(const std::string& text) {
    SetWindowTextW(status_line, wide_from_utf8(text).c_str());
    grow_to_fit();
}

void WifiSettingTool::start_look(std::function<LookResult()> look,
                                 std::function<void(LookResult)> done) {
    looks.start(std::move(look), std::move(done));
}

void WifiSettingTool::schedule_watch(std::chrono::milliseconds delay) {
    // Setting the timer again replaces the wake-up still to come.
    SetTimer(master, watch_timer, static_cast<UINT>(delay.count()), nullptr);
}
