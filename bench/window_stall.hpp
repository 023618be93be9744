// For benchmarks of how long the window's thread stops answering: the real window,
// shown and filled in, its printer list read, the program's console lines held back;
// and the worst gap between the ticks of a 1 ms timer on the UI thread. A frame at
// 60 Hz is 16 ms.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <iostream>
#include <sstream>

#include "printer_box.hpp"
#include "wifi_setting_tool.hpp"

class StallWindow {
  public:
    StallWindow() : tool(&master), console(std::cout.rdbuf(sink.rdbuf())) {
        master.show();
        master.findChild<QLineEdit*>("ssid_entry")->setText("Office");
        master.findChild<QLineEdit*>("password_entry")->setText("correct horse");
        // Clicks after the printer list has come, as the operator's do.
        auto* printers = master.findChild<PrinterBox*>("printer_box");
        while (printers->is_refreshing()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] { note(clock.nsecsElapsed()); });
    }
    ~StallWindow() { std::cout.rdbuf(console); }
    StallWindow(const StallWindow&) = delete;
    StallWindow& operator=(const StallWindow&) = delete;

    // The next printer of a row, each with its own address: the window asks nothing.
    void next_printer() {
        master.findChild<QLineEdit*>("ip_entry")
            ->setText(QString("192.168.1.%1").arg(100 + printers_set++));
    }
    // Clicks the button and runs the UI thread's loop until `done`, timing its gaps.
    template <typename Done>
    void click_until(Done done) {
        last_tick = 0;
        ticker.start(1);
        clock.start();
        // The click itself is part of what the UI thread does.
        master.findChild<QPushButton*>("set_button")->click();
        while (!done()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        note(clock.nsecsElapsed());
        ticker.stop();
        sink.str({});
    }
    bool button_enabled() const {
        return master.findChild<QPushButton*>("set_button")->isEnabled();
    }
    double worst_stall_ms() const { return static_cast<double>(worst_gap_ns) / 1e6; }

    QWidget master;
    WifiSettingTool tool;

  private:
    void note(qint64 moment) {
        worst_gap_ns = std::max(worst_gap_ns, moment - last_tick);
        last_tick = moment;
    }

    std::ostringstream sink;
    std::streambuf* console;
    QTimer ticker;
    QElapsedTimer clock;
    qint64 last_tick = 0;
    qint64 worst_gap_ns = 0;
    int printers_set = 0;
};
