// The settings window in native Win32 controls: five labelled entries, the
// "Set Wi-Fi" button and the status line under it, on the top-level window given to
// it.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printer.hpp"
#include "printer_choice.hpp"
#include "printer_list.hpp"
#include "send_outcome.hpp"
#include "value_checks.hpp"
#include "wifi_settings.hpp"

struct SendJob;
template <typename Result>
class BackgroundReading;

class WifiSettingTool {
  public:
    // Fills master (owned by the caller) with the form and sizes it; touches no
    // printer. From here on master's window procedure passes its messages to
    // handle_message.
    explicit WifiSettingTool(HWND master);
    // Waits for a send still running: its printer must see the close.
    ~WifiSettingTool();
    WifiSettingTool(const WifiSettingTool&) = delete;
    WifiSettingTool& operator=(const WifiSettingTool&) = delete;

    // Checks the form, then either shows the error box or starts one send cycle.
    void set_wifi();
    // Starts the send cycle on a worker thread; the window goes on answering, and
    // the status line shows the outcome when the cycle ends.
    void send_to_printer(const WifiCommandBlock& message, const PrinterChoice& printer);

    bool is_sending() const { return send_thread != nullptr; }

    // Handles one of master's messages; false leaves it to the default procedure.
    // Nothing thrown leaves it: exceptions must not unwind through system frames.
    bool handle_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) noexcept;

    // The tool that fills `master`, or nullptr.
    static WifiSettingTool* of(HWND master);

  private:
    HWND add_label(int row, const char* text);
    HWND add_entry(int id, const char* initial_text, DWORD style = 0);
    HWND add_combo_box(int id, DWORD style);
    void apply_font(UINT dpi);
    // Places the controls in the client area as it is now.
    void lay_out();
    SIZE outer_size(SIZE client) const;
    void on_set_button_clicked() noexcept;
    void on_send_finished();
    void on_activate(WPARAM state);
    void restore_focus();
    void show_status(const std::string& text);
    void show_error(const char* text);
    // Lists the problems and asks whether to send anyway; No puts the focus in the
    // first field named.
    bool confirm_send(const std::vector<ValueProblem>& problems);
    HWND entry_of(FormField field) const;
    void on_show_password_clicked();
    void on_networks_read();
    void on_ssid_box_notification(WORD code);
    void on_printers_read();
    void on_printer_box_notification(WORD code);
    // The printer row's choice, at the speed chosen for a serial port; nullopt when
    // nothing is chosen.
    std::optional<PrinterChoice> chosen_printer() const;
    // Shows the speed row for a serial port only, the window growing by it.
    void update_speed_row();
    std::string text_of(HWND entry) const;

    HWND master;
    HWND ip_label;
    HWND ip_entry;
    HWND netmask_label;
    HWND netmask_entry;
    HWND gateway_label;
    HWND gateway_entry;
    HWND ssid_label;
    // A combo box whose edit field holds the SSID, its list the networks in range.
    HWND ssid_entry;
    HWND password_label;
    HWND password_entry;
    HWND show_password_check;
    HWND printer_label;
    // Its entries, as listed in it.
    HWND printer_box;
    std::vector<PrinterEntry> printer_entries;
    HWND speed_label;
    HWND speed_box;
    HWND set_button;
    HWND status_line;
    HFONT font = nullptr;
    UINT dpi = 96;
    // The smallest client area that shows every control.
    SIZE min_client{};
    // The printer of the most recent click, dropped when the next click replaces it;
    // never while its cycle runs, since the button is disabled until it ends.
    std::unique_ptr<Printer> dev;
    // The running cycle: what the worker thread reads and fills in.
    std::unique_ptr<SendJob> job;
    HANDLE send_thread = nullptr;
    // The readings of the networks in range and of the printers connected, and the
    // names listed now.
    std::unique_ptr<BackgroundReading<std::vector<std::string>>> networks_reading;
    std::unique_ptr<BackgroundReading<PrinterList>> printers_reading;
    std::vector<std::wstring> listed_networks;
    // A click came while the printer list was still on its way.
    bool click_waiting_for_list = false;
    // The SSID text while the list is open and nothing is picked yet.
    std::optional<std::wstring> text_before_dropdown;
    // The operator closed the window during a send; it closes when the send ends.
    bool close_requested = false;
    // The control that had the focus when the window was last deactivated.
    HWND focus_to_restore = nullptr;
};
