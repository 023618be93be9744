// The settings window in Qt Widgets: five labelled entries, the "Set Wi-Fi" button
// and the status line under it, on the top-level window given to it.
#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "click/click_flow.hpp"
#include "click/settings_view.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class NetworkNameBox;
class PrinterBox;
class RecordSave;
class QComboBox;
class StatusLine;

// Renders the click flow with Qt's widgets; the order and state of a click are the
// flow's.
class WifiSettingTool : private SettingsView {
  public:
    // Fills master (owned by the caller) with the form; touches no printer.
    explicit WifiSettingTool(QWidget* master);
    // Looks at the network still running are left to end on their own, unheard; a
    // send still running is not waited for either (the program's end never waits).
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

  private:
    QLineEdit* add_row(int row, const char* label_text, QLabel*& label);
    void add_row(int row, const char* label_text, QLabel*& label, QWidget* field);
    QWidget* widget_of(FormField field) const;
    void show_speed_row(bool shown);

    // SettingsView
    std::string translate(const char* source) const override;
    WifiSettings values() const override;
    std::optional<PrinterEntry> chosen_printer() const override;
    bool is_listing_printers() const override;
    bool lists_no_printer() const override;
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

    QWidget* master;
    QLabel* ip_label;
    QLineEdit* ip_entry;
    QLabel* netmask_label;
    QLineEdit* netmask_entry;
    QLabel* gateway_label;
    QLineEdit* gateway_entry;
    QLabel* ssid_label;
    NetworkNameBox* ssid_box;
    // The box's own entry: the text typed or picked.
    QLineEdit* ssid_entry;
    QLabel* password_label;
    QLineEdit* password_entry;
    QCheckBox* show_password_check;
    QLabel* printer_label;
    PrinterBox* printer_box;
    QLabel* speed_label;
    QComboBox* speed_box;
    QPushButton* set_button;
    StatusLine* status_label;
    RecordSave* record_save;
    QFutureWatcher<SendOutcome> send_watcher;
    // The click flow's tick, while a send runs.
    QTimer tick_timer;
    // Where the looks' threads hand their results; emptied when the window goes.
    struct LookMailbox;
    std::shared_ptr<LookMailbox> look_mailbox;
    QTimer watch_timer;
    ClickFlow flow{*this};
};
