// The settings window in Qt Widgets: five labelled entries and the "Set Wi-Fi"
// button on the top-level window given to it.
#pragma once

#include <memory>

#include "printer.hpp"
#include "wifi_settings.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class WifiSettingTool {
  public:
    // Fills master (owned by the caller) with the form; touches no printer.
    explicit WifiSettingTool(QWidget* master);

    // Checks the form, then either shows the error box or runs one send cycle.
    void set_wifi();
    void send_to_printer(const WifiCommandBlock& message);

  private:
    QLineEdit* add_row(int row, const char* label_text, QLabel*& label);
    // The button's click: nothing thrown may unwind into Qt's event loop.
    void on_set_button_clicked();
    void show_error(const char* text);

    QWidget* master;
    QLabel* ip_label;
    QLineEdit* ip_entry;
    QLabel* netmask_label;
    QLineEdit* netmask_entry;
    QLabel* gateway_label;
    QLineEdit* gateway_entry;
    QLabel* ssid_label;
    QLineEdit* ssid_entry;
    QLabel* password_label;
    QLineEdit* password_entry;
    QPushButton* set_button;
    // The printer of the most recent click, dropped when the next click replaces it.
    std::unique_ptr<Printer> dev;
};
