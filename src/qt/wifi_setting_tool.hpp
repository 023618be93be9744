// The settings window in Qt Widgets: five labelled entries, the "Set Wi-Fi" button
// and the status line under it, on the top-level window given to it.
#pragma once

#include <QFutureWatcher>
#include <memory>
#include <optional>

#include "printer.hpp"
#include "printer_choice.hpp"
#include "send_outcome.hpp"
#include "value_checks.hpp"
#include "wifi_settings.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class CloseDuringSend;
class NetworkNameBox;
class PrinterBox;
class QComboBox;

class WifiSettingTool {
  public:
    // Fills master (owned by the caller) with the form; touches no printer.
    explicit WifiSettingTool(QWidget* master);
    // Waits for a send still running: its printer must see the close.
    ~WifiSettingTool();
    WifiSettingTool(const WifiSettingTool&) = delete;
    WifiSettingTool& operator=(const WifiSettingTool&) = delete;

    // Checks the form, then either shows the error box or starts one send cycle.
    void set_wifi();
    // Starts the send cycle on a worker thread; the window goes on answering, and
    // the status line shows the outcome when the cycle ends.
    void send_to_printer(const WifiCommandBlock& message, const PrinterChoice& printer);

    bool is_sending() const;

  private:
    QLineEdit* add_row(int row, const char* label_text, QLabel*& label);
    void add_row(int row, const char* label_text, QLabel*& label, QWidget* field);
    // The button's click: nothing thrown may unwind into Qt's event loop.
    void on_set_button_clicked();
    void on_send_finished();
    void show_status(const QString& text);
    void show_error(const char* text);
    // Lists the problems and asks whether to send anyway; No (the default) puts the
    // focus in the first field named.
    bool confirm_send(const std::vector<ValueProblem>& problems);
    QWidget* widget_of(FormField field) const;
    // The printer row's choice, at the speed chosen for a serial port; nullopt when
    // nothing is chosen.
    std::optional<PrinterChoice> chosen_printer() const;
    void show_speed_row(bool shown);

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
    // A click came while the printer list was still on its way.
    bool click_waiting_for_list = false;
    QPushButton* set_button;
    QLabel* status_label;
    // The printer of the most recent click, dropped when the next click replaces it;
    // never while its cycle runs, since the button is disabled until it ends.
    std::unique_ptr<Printer> dev;
    QFutureWatcher<SendOutcome> send_watcher;
    CloseDuringSend* close_during_send;
};
