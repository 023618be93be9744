// How long composing the block and one whole send cycle take. A cycle includes the
// fixed 100 ms pause before the connection is released; "above_pause_ms" is what the
// program adds to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "form/wifi_settings.hpp"
#include "printing/printer.hpp"
#include "printing/send_cycle.hpp"

namespace {

const WifiSettings form{"192.168.1.100", "255.255.255.0", "192.168.1.1", "Office network",
                        "correct horse battery staple"};

void ComposeBlock(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(compose_wifi_block(form));
    }
}
BENCHMARK(ComposeBlock);

void SendCycle(benchmark::State& state) {
    const WifiCommandBlock block = compose_wifi_block(form);
    std::ostringstream sink;
    std::streambuf* const console = std::cout.rdbuf(sink.rdbuf());
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Printer dev;
        run_send_cycle(dev, block);
        total += std::chrono::steady_clock::now() - start;
        sink.str({});
    }
    std::cout.rdbuf(console);
    const double mean_ms =
        std::chrono::duration<double, std::milli>(total).count() / state.iterations();
    state.counters["above_pause_ms"] = mean_ms - 100.0;
}
BENCHMARK(SendCycle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
