// Work that runs on a thread of its own and tells the window when it is done: the
// lists of networks and printers, which may take the system's time to answer, and the
// send cycle. The thread touches no window; when the work returns, a message is
// posted to the window, whose handler takes the result.
#pragma once

#include <process.h>
#include <windows.h>

#include <functional>
#include <memory>

template <typename Result>
class WorkerThread {
  public:
    // `done_message` is posted to `window` when a piece of work has returned; the
    // handler calls finish(). `work` is what start() runs, when it is given.
    WorkerThread(HWND window, UINT done_message, std::function<Result()> work = {})
        : window_(window), done_message_(done_message), work_(std::move(work)) {}
    ~WorkerThread() { wait(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the work given at construction unless some work is running.
    void start() { start(work_); }
    // Starts `work` unless some work is running; false when none was started.
    bool start(std::function<Result()> work) {
        if (thread_ != nullptr) {
            return false;
        }
        job_ = std::make_unique<Job>(Job{window_, done_message_, std::move(work), {}});
        thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, job_.get(), 0, nullptr));
        return thread_ != nullptr;
    }

    // From start() until finish().
    bool is_running() const { return thread_ != nullptr; }

    // The result, once done_message has come; the thread has ended then.
    Result finish() {
        wait();
        return job_ != nullptr ? std::move(job_->result) : Result{};
    }

  private:
    struct Job {
        HWND window;
        UINT done_message;
        std::function<Result()> work;
        Result result;
    };

    static unsigned __stdcall run(void* parameter) {
        auto* job = static_cast<Job*>(parameter);
        try {
            job->result = job->work();
        } catch (...) {
            // Nothing read: an empty list, and the window works as before. (The send
            // cycle catches its own failures and never gets here.)
            job->result = Result{};
        }
        PostMessageW(job->window, job->done_message, 0, 0);
        return 0;
    }

    void wait() {
        if (thread_ != nullptr) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
    }

    HWND window_;
    UINT done_message_;
    std::function<Result()> work_;
    std::unique_ptr<Job> job_;
    HANDLE thread_ = nullptr;
};
