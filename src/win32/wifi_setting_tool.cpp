#include "wifi_setting_tool.hpp"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>

#include "click/record_saving.hpp"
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
#include "record_save.hpp"
#include "translation.hpp"
#include "window_size.hpp"
#include "window_text.hpp"

namespace {

// Posted by the worker thread when its send cycle has ended.
constexpr UINT send_finished_message = WM_APP + 1;
// Posted by the reading threads when they have read the networks in range, or the
// printers connected.
constexpr UINT networks_read_message = WM_APP + 2;
constexpr UINT printers_read_message = WM_APP + 3;
// Posted by a look's thread with the look's number and result.
constexpr UINT look_done_message = WM_APP + 10;

}  // namespace

WifiSettingTool::WifiSettingTool(HWND master)
    : master(master),
      send_thread(master, send_finished_message),
      focus(master),
      timers(
          master, [this] { flow.tick(); }, [this] { flow.watch_tick(); }),
      close_during_send(
          master, [this] { return flow.may_close(); }, [this] { return flow.is_sending(); }),
      looks(master, look_done_message) {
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
    status_line = StatusLine(master, control_ids::status_line);
    // After the button in the Tab order.
    record_button = create_button(master, control_ids::save_record_button,
                                  translate_window_text(record_texts::save_button), BS_PUSHBUTTON);
    ShowWindow(record_button, SW_HIDE);
    SetWindowLongPtrW(master, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    apply_font(dpi_of(master));
    lay_out();
    size_to(master, min_client, dpi);
    // As in a dialog box, the first entry has the focus when the window opens, with
    // its text selected so that typing replaces it.
    focus.remember(ip_entry);
    SendMessageW(ip_entry, EM_SETSEL, 0, -1);
    networks = std::make_unique<NetworkNameBox>(ssid_entry, master, networks_read_message);
    printers = std::make_unique<PrinterBox>(printer_box, master, printers_read_message, [this] {
        // A longer name than before widens the window.
        grow_to_fit();
        update_speed_row();
        flow.printers_listed();
    });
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
    for (HWND control : {ip_label, netmask_label, gateway_label, ssid_label, password_label,
                         printer_label, speed_label, ip_entry, netmask_entry, gateway_entry,
                         ssid_entry, password_entry, show_password_check, printer_box, speed_box,
                         set_button, status_line.handle(), record_button}) {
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
                                status_line.handle(),
                                record_button};
    RECT client{};
    GetClientRect(master, &client);
    min_client = lay_out_form(controls, font, dpi, client.right - client.left);
}

void WifiSettingTool::grow_to_fit() {
    lay_out();
    grow_to(master, min_client, dpi);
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
                show_record_button();
                result = 0;
                return true;
            case WM_TIMER:
                if (!timers.on_timer(wparam)) {
                    return false;
                }
                result = 0;
                return true;
            case WM_CLOSE:
            case WM_SETCURSOR:
                return close_during_send.handle_message(message, lparam, result);
            case WM_ACTIVATE:
                // Dialog boxes keep the focused control across a switch to another window.
                focus.on_activate(wparam);
                return false;
            case WM_SETFOCUS:
                focus.restore();
                result = 0;
                return true;
            case WM_SIZE:
                // Narrower, the status line may wrap into more lines than fit.
                grow_to_fit();
                result = 0;
                return true;
            case WM_GETMINMAXINFO:
                limit_to(master, min_client, dpi, lparam);
                result = 0;
                return true;
            case WM_DPICHANGED: {
                // The font and the layout at the new DPI first: the size Windows
                // suggests is held to the smallest size that shows every control, which
                // must be the new DPI's, not the old one's. Its WM_SIZE places the
                // controls.
                apply_font(HIWORD(wparam));
                lay_out();
                move_to_suggested(master, lparam);
                result = 0;
                return true;
            }
            case WM_DEVICECHANGE:
                // The printer row follows serial ports plugged in and out.
                if (tells_of_a_port_change(wparam, lparam)) {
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

const char* WifiSettingTool::nothing_chosen_error() const {
    return printers->nothing_chosen_error();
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
    focus.focus(entry);
    if (entry == ssid_entry) {
        SendMessageW(entry, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    } else {
        SendMessageW(entry, EM_SETSEL, 0, -1);
    }
}

void WifiSettingTool::focus_printer_row() {
    focus.focus(printer_box);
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
        case control_ids::save_record_button:
            if (code == BN_CLICKED) {
                const std::string status =
                    save_record_through_dialog(master, flow.record(), saved_rows);
                if (!status.empty()) {
                    show_status(status);
                }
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
            if (printers->on_notification(code)) {
                update_speed_row();
            }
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

void WifiSettingTool::show_record_button() {
    if (flow.record().empty() || (GetWindowLongW(record_button, GWL_STYLE) & WS_VISIBLE) != 0) {
        return;
    }
    ShowWindow(record_button, SW_SHOW);
    grow_to_fit();
}

void WifiSettingTool::on_printers_read() {
    if (printers->on_read() && !networks_read_at_start) {
        networks_read_at_start = true;
        networks->refresh();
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
    set_height_for(master, min_client, dpi);
}

void WifiSettingTool::show_busy(bool busy) {
    EnableWindow(set_button, busy ? FALSE : TRUE);
    close_during_send.refresh_pointer();
}

void WifiSettingTool::hold_focus_during_send() {
    // The window itself holds it, not the status line: the system tells screen readers
    // of each new text of the control with the focus, and they would read out every
    // second of the count. The line's live region tells them the start and the end.
    focus.hold(set_button);
}

void WifiSettingTool::return_focus_to_button() {
    focus.restore_if_held();
}

void WifiSettingTool::start_send(std::function<SendOutcome()> cycle) {
    if (!send_thread.start(std::move(cycle))) {
        flow.send_finished(SendOutcome::not_sent(Message{
            TRANSLATABLE("WifiSettingTool", "no thread could be started for the send"), {}}));
    }
}

void WifiSettingTool::show_status(const std::string& text) {
    status_line.show_text(text, [this] { grow_to_fit(); });
}

void WifiSettingTool::close() {
    DestroyWindow(master);
}

void WifiSettingTool::schedule_tick(std::chrono::milliseconds delay) {
    timers.schedule_tick(delay);
}

void WifiSettingTool::end_program() {
    end_process_now(0);
}

void WifiSettingTool::show_progress(const std::string& text) {
    status_line.show_progress(text, [this] { grow_to_fit(); });
}

void WifiSettingTool::start_look(std::function<LookResult()> look,
                                 std::function<void(LookResult)> done) {
    looks.start(std::move(look), std::move(done));
}

void WifiSettingTool::schedule_watch(std::chrono::milliseconds delay) {
    timers.schedule_watch(delay);
}
