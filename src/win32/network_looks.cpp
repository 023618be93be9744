/*
 * Runs each look on its own thread and brings the result back through the window's message queue.
 * The number given to a look travels with its message and finds its callback in the map, which
 * only start() and on_done() touch.
 */
#include "network_looks.hpp"

#include <process.h>

#include <memory>

namespace {

struct Job {
    HWND window;
    UINT done_message;
    WPARAM number;
    std::function<LookResult()> look;
};

unsigned __stdcall run(void* parameter) {
    const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    LookResult result = LookResult::silent;
    // An exception leaving the thread function would end the whole program.
    try {
        result = job->look();
    } catch (...) {
        // Nothing seen.
    }
    PostMessageW(job->window, job->done_message, job->number, static_cast<LPARAM>(result));
    return 0;
}

}  // namespace

void NetworkLooks::start(std::function<LookResult()> look, std::function<void(LookResult)> done) {
    const WPARAM number = ++next_number;
    auto job = std::make_unique<Job>(Job{window, done_message, number, std::move(look)});
    const auto thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, job.get(), 0, nullptr));
    if (thread == nullptr) {
        done(LookResult::silent);
        return;
    }
    // The thread owns its job now, and is never waited for.
    job.release();
    CloseHandle(thread);
    // Adding it after the thread has started loses nothing when start() runs on the window's
    // thread: the posted message waits until that thread takes messages again.
    waiting.emplace(number, std::move(done));
}

void NetworkLooks::on_done(WPARAM number, LPARAM result) {
    const auto found = waiting.find(number);
    if (found == waiting.end()) {
        return;
    }
    // Taken out of the map before the call, so the callback may itself start another look.
    const auto done = std::move(found->second);
    waiting.erase(found);
    done(static_cast<LookResult>(result));
}
