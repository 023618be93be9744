// Work on threads of their own that the program's end must never wait for: a send
// cycle (the driver library may not return from a call, ever) and the lists read off
// the UI thread. Each such piece of work holds a ThreadWork while it runs; the
// program's main ends through leave_program, which ends the process at once while any
// is still running instead of returning into what would wait for it (Qt's thread
// pool, a joined thread) or run destructors under it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Counts one piece of work as running, from construction until destruction (or until
// moved from).
class ThreadWork {
  public:
    ThreadWork();
    ~ThreadWork();
    ThreadWork(ThreadWork&& other) noexcept;
    ThreadWork& operator=(ThreadWork&&) = delete;
    ThreadWork(const ThreadWork&) = delete;
    ThreadWork& operator=(const ThreadWork&) = delete;

  private:
    bool counted = true;
};

// True while any ThreadWork exists.
bool thread_work_running();

// The status for main to return, once nothing runs on a thread of its own; while
// something still does, ends the process at once with that status (end_process_now).
int leave_program(int status);

// Runs `work` on a thread of its own and waits at most `limit` for its result:
// nullopt when the limit passed first. The thread is then left to itself, with
// everything it uses, and counts as running until it returns. A thread that handed its
// result over is joined: what it holds until its very end (the C library's per-thread
// state, which a failed dlsym fills) is gone before the program may end. Throws
// std::system_error when no thread can be started.
template <typename Result>
std::optional<Result> run_within(std::chrono::milliseconds limit, std::function<Result()> work) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker([shared, work = std::move(work), running = ThreadWork()]() mutable {
        std::optional<Result> result;
        {
            // The work, and everything it holds, ends before its result is handed
            // over: whoever takes the result finds nothing running.
            const ThreadWork ending = std::move(running);
            auto call = std::move(work);
            result = call();
        }
        const std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_one();
    });
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, limit, [&] { return shared->result.has_value(); })) {
        worker.detach();
        return std::nullopt;
    }
    lock.unlock();
    // Past its result the thread only returns.
    worker.join();
    return std::move(shared->result);
}
