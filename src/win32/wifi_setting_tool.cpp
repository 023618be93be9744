#include "wifi_setting_tool.hpp"

#include <commctrl.h>
#include <process.h>

#include <exception>
#include <iostream>
#include <optional>

#include "background_reading.hpp"
#include "click_boundary.hpp"
#include "control_ids.hpp"
#include "display_scale.hpp"
#include "form_layout.hpp"
#include "form_texts.hpp"
#include "question_box.hpp"
#include "send_cycle.hpp"
#include "windows_text.hpp"
#include "wlan_networks.hpp"

namespace {

constexpr DWORD child_style = WS_CHILD | WS_VISIBLE;

// Posted by the worker thread when its send cycle has ended.
constexpr UINT send_finished_message = WM_APP + 1;
// Posted by the reading threads when they have read the networks in range, or the
// printers connected.
constexpr UINT networks_read_message = WM_APP + 2;
constexpr UINT printers_read_message = WM_APP + 3;

HMENU id_handle(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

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

// One send cycle on the worker thread. The worker touches no window: it runs the
// cycle, keeps the outcome here and posts send_finished_message to `master`.
struct SendJob {
    HWND master;
    Printer* dev;
    WifiCommandBlock message;
    PrinterChoice printer;
    SendOutcome outcome;
};

namespace {

unsigned __stdcall run_send_job(void* parameter) {
    auto* job = static_cast<SendJob*>(parameter);
    job->outcome = run_click_send_cycle(*job->dev, job->message, job->printer);
    PostMessageW(job->master, send_finished_message, 0, 0);
    return 0;
}

std::wstring window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

}  // namespace

WifiSettingTool::WifiSettingTool(HWND master)
    : master(master),
      networks_reading(std::make_unique<BackgroundReading<std::vector<std::string>>>(
          master, networks_read_message, [] { return networks_in_range(read_wlan_networks()); })),
      printers_reading(std::make_unique<BackgroundReading<PrinterList>>(
          master, printers_read_message, list_printers)) {
    SetWindowTextW(master, wide_from_utf8(form_texts::window_title).c_str());
    // Created row by row, so that Tab follows the rows.
    ip_label = add_label(0, form_texts::ip_label);
    ip_entry = add_entry(control_ids::ip_entry, form_texts::initial_ip);
    netmask_label = add_label(1, form_texts::netmask_label);
    netmask_entry = add_entry(control_ids::netmask_entry, form_texts::initial_netmask);
    gateway_label = add_label(2, form_texts::gateway_label);
    gateway_entry = add_entry(control_ids::gateway_entry, form_texts::initial_gateway);
    ssid_label = add_label(3, form_texts::ssid_label);
    // The networks in range to pick from; the text stays what is typed.
    ssid_entry = add_combo_box(control_ids::ssid_entry, CBS_DROPDOWN | CBS_AUTOHSCROLL);
    password_label = add_label(4, form_texts::password_label);
    password_entry = add_entry(control_ids::password_entry, "", ES_PASSWORD);
    // Common Controls 6 would show a bullet; the form shows one "*" per character.
    SendMessageW(password_entry, EM_SETPASSWORDCHAR, L'*', 0);
    // Beside the passphrase, before the button in the Tab order; unchecked at every start.
    show_password_check =
        CreateWindowExW(0, WC_BUTTONW, wide_from_utf8(form_texts::show_password).c_str(),
                        child_style | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0, master,
                        id_handle(control_ids::show_password), nullptr, nullptr);
    // Which printer a click writes to, and a serial port's speed (shown for one only).
    printer_label = add_label(5, form_texts::printer_label);
    printer_box = add_combo_box(control_ids::printer_box, CBS_DROPDOWNLIST);
    speed_label = add_label(6, form_texts::speed_label);
    speed_box = add_combo_box(control_ids::speed_box, CBS_DROPDOWNLIST);
    for (const std::int32_t speed : serial_speeds) {
        const LRESULT index = SendMessageW(
            speed_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(speed).c_str()));
        if (speed == default_serial_speed) {
            SendMessageW(speed_box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
    }
    ShowWindow(speed_label, SW_HIDE);
    ShowWindow(speed_box, SW_HIDE);
    set_button = CreateWindowExW(0, WC_BUTTONW, wide_from_utf8(form_texts::set_button).c_str(),
                                 child_style | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, master,
                                 id_handle(control_ids::set_button), nullptr, nullptr);
    // Says how the last click ended until the next one; empty before the first.
    status_line = CreateWindowExW(0, WC_STATICW, L"", child_style | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                                  0, master, id_handle(control_ids::status_line), nullptr, nullptr);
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
    networks_reading->start();
    printers_reading->start();
}

WifiSettingTool::~WifiSettingTool() {
    if (send_thread != nullptr) {
        WaitForSingleObject(send_thread, INFINITE);
        CloseHandle(send_thread);
    }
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

HWND WifiSettingTool::add_label(int row, const char* text) {
    return CreateWindowExW(0, WC_STATICW, wide_from_utf8(text).c_str(), child_style | SS_RIGHT, 0,
                           0, 0, 0, master, id_handle(control_ids::first_label + row), nullptr,
                           nullptr);
}

HWND WifiSettingTool::add_combo_box(int id, DWORD style) {
    return CreateWindowExW(0, WC_COMBOBOXW, L"", child_style | WS_TABSTOP | WS_VSCROLL | style, 0,
                           0, 0, 0, master, id_handle(id), nullptr, nullptr);
}

HWND WifiSettingTool::add_entry(int id, const char* initial_text, DWORD style) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, wide_from_utf8(initial_text).c_str(),
                           child_style | WS_TABSTOP | ES_AUTOHSCROLL | style, 0, 0, 0, 0, master,
                           id_handle(id), nullptr, nullptr);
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

SIZE WifiSettingTool::outer_size(SIZE client) const {
    return window_size_for_client(client, static_cast<DWORD>(GetWindowLongPtrW(master, GWL_STYLE)),
                                  dpi);
}

bool WifiSettingTool::handle_message(UINT message, WPARAM wparam, LPARAM lparam,
                                     LRESULT& result) noexcept {
    try {
        switch (message) {
            case WM_COMMAND:
                if (LOWORD(wparam) == control_ids::set_button && HIWORD(wparam) == BN_CLICKED) {
                    on_set_button_clicked();
                    result = 0;
                    return true;
                }
                if (LOWORD(wparam) == control_ids::show_password && HIWORD(wparam) == BN_CLICKED) {
                    on_show_password_clicked();
                    result = 0;
                    return true;
                }
                if (LOWORD(wparam) == control_ids::ssid_entry) {
                    on_ssid_box_notification(HIWORD(wparam));
                    result = 0;
                    return true;
                }
                if (LOWORD(wparam) == control_ids::printer_box) {
                    on_printer_box_notification(HIWORD(wparam));
                    result = 0;
                    return true;
                }
                return false;
            case networks_read_message:
                on_networks_read();
                result = 0;
                return true;
            case printers_read_message:
                on_printers_read();
                result = 0;
                return true;
            case send_finished_message:
                on_send_finished();
                result = 0;
                return true;
            case WM_CLOSE:
                // The window closes once the send has ended, never in the middle of it.
                if (is_sending()) {
                    close_requested = true;
                    result = 0;
                    return true;
                }
                return false;
            case WM_SETCURSOR:
                if (is_sending() && LOWORD(lparam) == HTCLIENT) {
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
                lay_out();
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
                // The font first, then the size Windows suggests for the new monitor,
                // whose WM_SIZE places the controls.
                apply_font(HIWORD(wparam));
                const auto* suggested = reinterpret_cast<const RECT*>(lparam);
                SetWindowPos(master, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                lay_out();
                result = 0;
                return true;
            }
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

void WifiSettingTool::set_wifi() {
    if (is_sending()) {
        return;
    }
    const WifiSettings settings{text_of(ip_entry), text_of(netmask_entry), text_of(gateway_entry),
                                text_of(ssid_entry), text_of(password_entry)};
    if (const char* error = form_error(settings)) {
        show_error(error);
        return;
    }
    const std::optional<PrinterChoice> printer = chosen_printer();
    if (!printer) {
        if (printers_reading->is_running()) {
            // The list is on its way; the click goes on once it is shown.
            click_waiting_for_list = true;
            return;
        }
        show_error(form_texts::choose_printer_error);
        focus_to_restore = printer_box;
        SetFocus(printer_box);
        return;
    }
    if (const auto problems = check_values(settings);
        !problems.empty() && !confirm_send(problems)) {
        return;
    }
    const WifiCommandBlock wifi_settings = compose_wifi_block(settings);
    send_to_printer(wifi_settings, *printer);
}

std::optional<PrinterChoice> WifiSettingTool::chosen_printer() const {
    const LRESULT index = SendMessageW(printer_box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR || static_cast<std::size_t>(index) >= printer_entries.size()) {
        return std::nullopt;
    }
    PrinterChoice printer = printer_entries[static_cast<std::size_t>(index)].choice;
    if (printer.kind == PrinterChoice::Kind::serial) {
        const LRESULT speed = SendMessageW(speed_box, CB_GETCURSEL, 0, 0);
        if (speed >= 0 && static_cast<std::size_t>(speed) < serial_speeds.size()) {
            printer.baudrate = serial_speeds[static_cast<std::size_t>(speed)];
        }
    }
    return printer;
}

bool WifiSettingTool::confirm_send(const std::vector<ValueProblem>& problems) {
    if (ask_yes_no(master, wide_from_utf8(form_texts::check_title),
                   wide_from_utf8(send_anyway_question(problems)))) {
        return true;
    }
    HWND entry = entry_of(problems.front().field);
    focus_to_restore = entry;
    SetFocus(entry);
    if (entry == ssid_entry) {
        SendMessageW(entry, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    } else {
        SendMessageW(entry, EM_SETSEL, 0, -1);
    }
    return false;
}

HWND WifiSettingTool::entry_of(FormField field) const {
    switch (field) {
        case FormField::ip:
            return ip_entry;
        case FormField::netmask:
            return netmask_entry;
        case FormField::gateway:
            return gateway_entry;
        case FormField::ssid:
            return ssid_entry;
        case FormField::password:
            break;
    }
    return password_entry;
}

void WifiSettingTool::on_show_password_clicked() {
    const bool shown = SendMessageW(show_password_check, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageW(password_entry, EM_SETPASSWORDCHAR, shown ? 0 : L'*', 0);
    InvalidateRect(password_entry, nullptr, TRUE);
}

void WifiSettingTool::on_networks_read() {
    if (!networks_reading->is_running()) {
        return;
    }
    std::vector<std::wstring> names;
    for (const std::string& name : networks_reading->finish()) {
        names.push_back(wide_from_utf8(name));
    }
    if (names == listed_networks) {
        return;
    }
    // Emptying the list empties the edit field too; the text stays the operator's,
    // with its selection.
    const std::wstring text = window_text(ssid_entry);
    const LRESULT selection = SendMessageW(ssid_entry, CB_GETEDITSEL, 0, 0);
    SendMessageW(ssid_entry, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names) {
        SendMessageW(ssid_entry, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SetWindowTextW(ssid_entry, text.c_str());
    SendMessageW(
        ssid_entry, CB_SETEDITSEL, 0,
        MAKELPARAM(LOWORD(static_cast<DWORD>(selection)), HIWORD(static_cast<DWORD>(selection))));
    listed_networks = std::move(names);
}

void WifiSettingTool::on_ssid_box_notification(WORD code) {
    switch (code) {
        case CBN_DROPDOWN:
            // The list opens showing a name that begins like the text, and would put
            // that name in the field when it closes unpicked; keep the text for then.
            text_before_dropdown = window_text(ssid_entry);
            networks_reading->start();
            break;
        case CBN_SELENDCANCEL:
            if (text_before_dropdown) {
                SetWindowTextW(ssid_entry, text_before_dropdown->c_str());
            }
            break;
        case CBN_CLOSEUP:
            text_before_dropdown.reset();
            break;
        default:
            break;
    }
}

void WifiSettingTool::on_printers_read() {
    if (!printers_reading->is_running()) {
        return;
    }
    const PrinterList list = printers_reading->finish();
    const LRESULT index = SendMessageW(printer_box, CB_GETCURSEL, 0, 0);
    const std::optional<std::size_t> choice = choice_in_new_list(
        list, index >= 0 && static_cast<std::size_t>(index) < printer_entries.size()
                  ? std::optional(printer_entries[static_cast<std::size_t>(index)].label)
                  : std::nullopt);
    SendMessageW(printer_box, CB_RESETCONTENT, 0, 0);
    for (const PrinterEntry& entry : list.entries) {
        const std::wstring label = wide_from_utf8(entry.label);
        SendMessageW(printer_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    printer_entries = list.entries;
    SendMessageW(printer_box, CB_SETCURSEL, choice ? static_cast<WPARAM>(*choice) : WPARAM(-1), 0);
    update_speed_row();
    if (click_waiting_for_list) {
        click_waiting_for_list = false;
        on_set_button_clicked();
    }
}

void WifiSettingTool::on_printer_box_notification(WORD code) {
    if (code == CBN_DROPDOWN) {
        printers_reading->start();
    } else if (code == CBN_SELCHANGE) {
        update_speed_row();
    }
}

void WifiSettingTool::update_speed_row() {
    const auto printer = chosen_printer();
    const bool shown = printer && printer->kind == PrinterChoice::Kind::serial;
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

void WifiSettingTool::send_to_printer(const WifiCommandBlock& message,
                                      const PrinterChoice& printer) {
    dev = std::make_unique<Printer>();
    job = std::make_unique<SendJob>(SendJob{master, dev.get(), message, printer, {}});
    const bool button_had_focus = GetFocus() == set_button;
    EnableWindow(set_button, FALSE);
    if (button_had_focus) {
        // A disabled control keeps no focus; the window holds it until the send ends.
        focus_to_restore = set_button;
        SetFocus(master);
    }
    show_status(form_texts::sending);
    send_thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run_send_job, job.get(), 0, nullptr));
    if (send_thread == nullptr) {
        job->outcome = SendOutcome::not_sent("no thread could be started for the send");
        on_send_finished();
        return;
    }
    refresh_pointer(master);
}

void WifiSettingTool::on_send_finished() {
    if (send_thread != nullptr) {
        // The worker has posted its message; this only waits for it to return.
        WaitForSingleObject(send_thread, INFINITE);
        CloseHandle(send_thread);
        send_thread = nullptr;
    }
    show_status(status_text(job->outcome));
    EnableWindow(set_button, TRUE);
    if (GetFocus() == master) {
        restore_focus();
    }
    refresh_pointer(master);
    if (close_requested) {
        DestroyWindow(master);
    }
}

void WifiSettingTool::show_status(const std::string& text) {
    SetWindowTextW(status_line, wide_from_utf8(text).c_str());
    // Screen readers announce the line by its name; tell them it changed.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, status_line, OBJID_CLIENT, CHILDID_SELF);
}

void WifiSettingTool::on_set_button_clicked() noexcept {
    report_click_failures([this] { set_wifi(); });
}

void WifiSettingTool::show_error(const char* text) {
    MessageBoxW(master, wide_from_utf8(text).c_str(),
                wide_from_utf8(form_texts::error_title).c_str(), MB_ICONERROR | MB_OK);
}
