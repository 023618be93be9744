// What the watch for the printer on the network costs the UI thread.
//
// WatchSecond: the UI thread's work per watch second, for a printer that never answers
// (120 ticks, 120 looks, then the give-up line): the window's wake-up
// (ClickFlow::watch_tick, which is WindowWatch::tick) and the look's result handed
// back; with window:1 also the status line's new text set on a shown StatusLine and
// painted, and a thread started for each look, as the Qt window does; with window:0
// the core's part alone. The view never runs the look: it blocks its own thread for up
// to 1 s and is no part of the UI thread's work. No packet is sent, so this one runs
// anywhere.
//
// WatchStall: the real window, offscreen, inside the test network only
// (tests/network/test_network.py, where nothing answers at 192.168.1.100 and on, so that every
// look blocks its thread for its whole 1 s bound): the worst gap between the ticks of a
// 1 ms timer on the UI thread from the click to the end of a 5 s watch. A look run on
// the UI thread would show as a gap of a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "click/settings_view.hpp"
#include "click/window_watch.hpp"
#include "status_line.hpp"
#include "translation.hpp"
#include "window_stall.hpp"

namespace {

// A window that only has its status line: what the watch reaches of the view. With
// `as_window` false it does nothing at all, which leaves the core's own part.
class StatusOnlyView : public SettingsView {
  public:
    explicit StatusOnlyView(bool as_window)
        : as_window(as_window), status(new StatusLine(&master)) {
        auto* layout = new QVBoxLayout(&master);
        layout->addWidget(status);
        master.resize(300, 120);
        master.show();
    }

    std::string translate(const char* source) const override {
        return translate_window_text(source);
    }
    WifiSettings values() const override { return {}; }
    std::optional<PrinterEntry> chosen_printer() const override { return std::nullopt; }
    bool is_listing_printers() const override { return false; }
    bool lists_no_printer() const override { return false; }
    void show_error(const std::string&) override { unexpected(); }
    bool ask(const std::string&, const std::string&) override {
        unexpected();
        return false;
    }
    void focus_field(FormField) override { unexpected(); }
    void focus_printer_row() override { unexpected(); }
    void show_busy(bool) override { unexpected(); }
    void hold_focus_during_send() override { unexpected(); }
    void return_focus_to_button() override { unexpected(); }
    void start_send(std::function<SendOutcome()>) override { unexpected(); }
    void close() override { unexpected(); }
    void schedule_tick(std::chrono::milliseconds) override { unexpected(); }
    void end_program() override { unexpected(); }

    // As the Qt window's: the status line's text, announced or not.
    void show_status(const std::string& text) override {
        if (as_window) {
            status->show_text(QString::fromStdString(text));
        }
    }
    void show_progress(const std::string& text) override {
        if (as_window) {
            status->show_progress(QString::fromStdString(text));
        }
    }
    // As the Qt window's, a thread of its own for the look, but the look is not run:
    // the result is handed back by the benchmark, on the UI thread, as the window's
    // mailbox does.
    void start_look(std::function<LookResult()>, std::function<void(LookResult)> done) override {
        if (as_window) {
            std::thread([] {}).detach();
        }
        pending = std::move(done);
        ++looks_started;
    }
    void schedule_watch(std::chrono::milliseconds delay) override { next_wake = delay; }

    void look_returns(LookResult result) {
        if (!pending) {
            throw std::logic_error("no look was started");
        }
        auto done = std::move(pending);
        pending = nullptr;
        done(result);
    }

    bool as_window;
    QWidget master;
    StatusLine* status;
    std::function<void(LookResult)> pending;
    long long looks_started = 0;
    std::chrono::milliseconds next_wake{0};

  private:
    [[noreturn]] static void unexpected() {
        throw std::logic_error("the watch reached a part of the view it does not use");
    }
};

void WatchSecond(benchmark::State& state) {
    StatusOnlyView view(state.range(0) != 0);
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    WindowWatch watch(
        view, [&now] { return now; }, WatchSettings{true, PrinterWatch::default_limit});
    // The line the send left, which the watch's line goes under.
    const std::string sent_line = "Sent to the printer at 10:41:07 (192.168.1.100).";
    long long ticks = 0;
    for (auto _ : state) {
        watch.send_done(sent_line, "192.168.1.100", "255.255.255.0", false);
        view.look_returns(LookResult::silent);
        while (watch.is_watching()) {
            now += view.next_wake;
            watch.tick();
            if (view.pending) {
                view.look_returns(LookResult::silent);
            }
            // The line's repaint, which the window's event loop does next.
            if (view.as_window) {
                QApplication::processEvents();
            }
            ++ticks;
        }
    }
    state.counters["ticks_per_watch"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.counters["looks_per_watch"] = benchmark::Counter(static_cast<double>(view.looks_started),
                                                           benchmark::Counter::kAvgIterations);
    state.counters["per_tick"] = benchmark::Counter(
        static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WatchSecond)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void WatchStall(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("TEST_NETWORK_CONTROL")) {
        state.SkipWithError("runs only inside tests/network/test_network.py");
        for (auto _ : state) {
        }
        return;
    }
    StallWindow window;
    for (auto _ : state) {
        // None of the row's addresses answers: each watch runs to its end.
        window.next_printer();
        // The click waits for the look before the send, then the send, then the watch.
        window.click_until([&window, watched = false]() mutable {
            watched = watched || window.tool.is_watching();
            return watched && !window.tool.is_watching();
        });
    }
    state.counters["worst_stall_ms"] = window.worst_stall_ms();
}
BENCHMARK(WatchStall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The real window looks only inside a network namespace of its own, and there
    // watches for 5 s instead of 120.
    qputenv("WIFI_SETTING_TOOL_TEST_WATCH",
            qEnvironmentVariableIsEmpty("TEST_NETWORK_CONTROL") ? "off" : "5");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
