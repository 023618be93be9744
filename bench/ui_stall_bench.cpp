// How long the window's thread stops answering during one whole click: the worst gap
// between the ticks of a 1 ms timer on the UI thread while a send cycle runs against
// the recording library (which includes the 100 ms pause before the close). A frame
// at 60 Hz is 16 ms; the send runs on a worker, so the gap should stay far below.
#include <benchmark/benchmark.h>

#include "window_stall.hpp"

namespace {

void ClickStall(benchmark::State& state) {
    StallWindow window;
    for (auto _ : state) {
        window.next_printer();
        window.click_until(
            [&window] { return !window.tool.is_sending() && window.button_enabled(); });
    }
    state.counters["worst_stall_ms"] = window.worst_stall_ms();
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
