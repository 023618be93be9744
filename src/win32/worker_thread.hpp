// Work that runs on a thread of its own and tells the window when it is done: the
// lists of networks and printers, which may take the system's time to answer, and the
// send cycle. The thread touches no window; when the work returns, a message is
// posted to the window, whose handler takes the result. Nothing ever waits for the
// work itself, which may sit in the driver library for good: a thread still running
// when this object goes is left to itself with what it uses, and the program's end
// does not wait for it (leave_program).
#pragma once

#include <process.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "printing/thread_work.hpp"

template <typename Result>
class WorkerThread {
  public:
    // `done_message` is posted to `window` when a piece of work has returned; the
    // handler calls finish(). `work` is what start() runs, when it is given.
    WorkerThread(HWND window, UINT done_message, std::function<Result()> work = {})
        : window_(window), done_message_(done_message), work_(std::move(work)) {}
    ~WorkerThread() {
        if (thread_ != nullptr) {
            CloseHandle(thread_);
        }
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the work given at construction unless some work is running.
    void start() { start(work_); }
    // Starts `work` unless some work is running; false when none was started.
    bool start(std::function<Result()> work) {
        if (thread_ != nullptr) {
            return false;
        }
        job_ = std::make_shared<Job>();
        job_->window = window_;
        job_->done_message = done_message_;
        job_->work = std::move(work);
        job_->running.emplace();
        // The thread's own share of the job, which it releases when it ends.
        auto* share = new std::shared_ptr<Job>(job_);
        thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, share, 0, nullptr));
        if (thread_ == nullptr) {
            delete share;
            job_.reset();
            return false;
        }
        return true;
    }

    // From start() until finish().
    bool is_running() const { return thread_ != nullptr; }

    // The result, once done_message has come. The thread is ending then; it is not
    // waited for, since its end takes the loader lock, which a thread stopped inside a
    // library's start-up may hold.
    Result finish() {
        if (thread_ != nullptr) {
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        if (job_ == nullptr || !job_->done.load(std::memory_order_acquire)) {
            return Result{};
        }
        return std::move(job_->result);
    }

  private:
    struct Job {
        HWND window = nullptr;
        UINT done_message = 0;
        std::function<Result()> work;
        Result result{};
        std::optional<ThreadWork> running;
        // The result is there.
        std::atomic<bool> done{false};
    };

    static unsigned __stdcall run(void* parameter) {
        const std::unique_ptr<std::shared_ptr<Job>> share(
            static_cast<std::shared_ptr<Job>*>(parameter));
        Job& job = **share;
        try {
            job.result = job.work();
        } catch (...) {
            // Nothing read: an empty list, and the window works as before. (The send
            // cycle catches its own failures and never gets here.)
            job.result = Result{};
        }
        // Done before the window hears of it: what the work held, and its count.
        job.work = nullptr;
        job.running.reset();
        job.done.store(true, std::memory_order_release);
        PostMessageW(job.window, job.done_message, 0, 0);
        return 0;
    }

    HWND window_;
    UINT done_message_;
    std::function<Result()> work_;
    std::shared_ptr<Job> job_;
    HANDLE thread_ = nullptr;
};
