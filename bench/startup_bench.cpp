// Time from starting the program's process to its window being shown (the probe then
// exits at once). Runs on whatever display the environment names, or offscreen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

void ProgramStartToShownWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    char probe[] = STARTUP_PROBE;
    char* const argv[] = {probe, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, probe, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the probe");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the probe failed");
            break;
        }
    }
}
BENCHMARK(ProgramStartToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
