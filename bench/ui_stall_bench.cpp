// How long the window's thread stops answering during one whole click: the worst gap
// between the ticks of a 1 ms timer on the UI thread while a send cycle runs against
// the recording library (which includes the 100 ms pause before the close). A frame
// at 60 Hz is 16 ms; the send runs on a worker, so the gap should stay far below.
#include <benchmark/benchmark.h>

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

namespace {

void ClickStall(benchmark::State& state) {
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    master.findChild<QLineEdit*>("ssid_entry")->setText("Office");
    master.findChild<QLineEdit*>("password_entry")->setText("correct horse");
    auto* button = master.findChild<QPushButton*>("set_button");
    // Clicks after the printer list has come, as the operator's do.
    auto* printers = master.findChild<PrinterBox*>("printer_box");
    while (printers->is_refreshing()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    std::ostringstream sink;
    std::streambuf* const console = std::cout.rdbuf(sink.rdbuf());
    qint64 worst_gap_ns = 0;
    auto* ip = master.findChild<QLineEdit*>("ip_entry");
    int printer = 0;
    for (auto _ : state) {
        // A row of printers, each with its own address: the window asks nothing.
        ip->setText(QString("192.168.1.%1").arg(100 + printer++));
        QElapsedTimer clock;
        qint64 last_tick = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst_gap_ns = std::max(worst_gap_ns, now - last_tick);
            last_tick = now;
        });
        ticker.start(1);
        clock.start();
        // The click itself is part of what the UI thread does.
        button->click();
        while (tool.is_sending() || !button->isEnabled()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const qint64 now = clock.nsecsElapsed();
        worst_gap_ns = std::max(worst_gap_ns, now - last_tick);
        sink.str({});
    }
    std::cout.rdbuf(console);
    state.counters["worst_stall_ms"] = static_cast<double>(worst_gap_ns) / 1e6;
}
BENCHMARK(ClickStall)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Outside a network namespace of its own the window must look at no address.
    if (qEnvironmentVariableIsEmpty("TEST_NETWORK_CONTROL")) {
        qputenv("WIFI_SETTING_TOOL_TEST_WATCH", "off");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
