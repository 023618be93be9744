// The settings window in native Win32 controls: five labelled entries, the
// "Set Wi-Fi" button and the status line under it, on the top-level window given to
// it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "click/click_flow.hpp"
#include "click/record_saving.hpp"
#include "click/settings_view.hpp"
#include "devices/printer_list.hpp"

#include "close_during_send.hpp"
#include "flow_timers.hpp"
#include "focus_memory.hpp"
#include "network_looks.hpp"
#include "status_line.hpp"
#include "worker_thread.hpp"

class NetworkNameBox;
class PrinterBox;

// Renders the click flow with Win32 controls; the order and state of a click are the
// flow's.
class WifiSettingTool : private SettingsView {
  public:
    // Fills master (owned by the caller) with the form and sizes it; touches no
    // printer. From here on master's window procedure passes its messages to
    // handle_message.
    explicit WifiSettingTool(HWND master);
    ~WifiSettingTool() override;
    WifiSettingTool(const WifiSettingTool&) = delete;
    WifiSettingTool& operator=(const WifiSettingTool&) = delete;

    // Checks the form, then either shows the error box or starts one send cycle.
    void set_wifi() { flow.set_wifi(); }
    // Starts the send cycle on a worker thread; the window goes on answering, and
    // the status line shows the outcome when the cycle ends.
    void send_to_printer(const WifiCommandBlock& message, const PrinterEntry& printer) {
        flow.send_to_printer(message, printer);
    }

    bool is_sending() const { return flow.is_sending(); }
    bool is_watching() const { return flow.is_watching(); }

    // Handles one of master's messages; false leaves it to the default procedure.
    // Nothing thrown leaves it: exceptions must not unwind through system frames.
    bool handle_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) noexcept;

    // The tool that fills `master`, or nullptr.
    static WifiSettingTool* of(HWND master);

  private:
    void apply_font(UINT dpi);
    // Places the controls in the client area as it is now.
    void lay_out();
    // Lays the controls out again and makes the window larger where a text now needs
    // more room than it has; it never shrinks under the operator's hands.
    void grow_to_fit();
    HWND entry_of(FormField field) const;
    // A WM_COMMAND from one of the controls; false for one that is not ours.
    bool on_command(WORD id, WORD code);
    void on_show_password_clicked();
    // After a send: "Save record…" shows once there is a row to save.
    void show_record_button();
    void on_printers_read();
    // Shows the speed row for a serial port only, the window growing by it.
    void update_speed_row();
    std::string text_of(HWND entry) const;

    // SettingsView
    std::string translate(const char* source) const override;
    WifiSettings values() const override;
    std::optional<PrinterEntry> chosen_printer() const override;
    bool is_listing_printers() const override;
    const char* nothing_chosen_error() const override;
    void show_error(const std::string& text) override;
    bool ask(const std::string& title, const std::string& question) override;
    void focus_field(FormField field) override;
    void focus_printer_row() override;
    void show_busy(bool busy) override;
    void hold_focus_during_send() override;
    void return_focus_to_button() override;
    void show_status(const std::string& text) override;
    void start_send(std::function<SendOutcome()> cycle) override;
    void close() override;
    void schedule_tick(std::chrono::milliseconds delay) override;
    void end_program() override;
    void show_progress(const std::string& text) override;
    void start_look(std::function<LookResult()> look,
                    std::function<void(LookResult)> done) override;
    void schedule_watch(std::chrono::milliseconds delay) override;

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
    HWND printer_box;
    HWND speed_label;
    HWND speed_box;
    HWND set_button;
    StatusLine status_line;
    // "Save record…", hidden until the session has sent once.
    HWND record_button;
    HFONT font = nullptr;
    UINT dpi = 96;
    // The smallest client area that shows every control.
    SIZE min_client{};
    // The lists of the SSID and printer rows, each read on a thread of its own.
    std::unique_ptr<NetworkNameBox> networks;
    std::unique_ptr<PrinterBox> printers;
    // The first reading of the networks has been started (after the first printer list).
    bool networks_read_at_start = false;
    ClickFlow flow{*this};
    // Where "Save record…" saved this session's rows, and how many.
    SavedRows saved_rows;
    WorkerThread<SendOutcome> send_thread;
    FocusMemory focus;
    FlowTimers timers;
    CloseDuringSend close_during_send;
    // The looks at the printer on the network; declared after the flow, whose watch
    // their results go to.
    NetworkLooks looks;
};
