// A reading that runs on a thread of its own and tells the window when it is done:
// the lists of networks and printers, which may take the system's time to answer.
#pragma once

#include <process.h>
#include <windows.h>

#include <functional>
#include <memory>

template <typename Result>
class BackgroundReading {
  public:
    // `read` runs on the reading's thread and touches no window; when it returns,
    // `done_message` is posted to `window`, whose handler calls finish().
    BackgroundReading(HWND window, UINT done_message, std::function<Result()> read)
        : window_(window), done_message_(done_message), read_(std::move(read)) {}
    ~BackgroundReading() { wait(); }
    BackgroundReading(const BackgroundReading&) = delete;
    BackgroundReading& operator=(const BackgroundReading&) = delete;

    // Starts a reading unless one is running.
    void start() {
        if (thread_ != nullptr) {
            return;
        }
        job_ = std::make_unique<Job>(Job{window_, done_message_, read_, {}});
        thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, job_.get(), 0, nullptr));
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
        std::function<Result()> read;
        Result result;
    };

    static unsigned __stdcall run(void* parameter) {
        auto* job = static_cast<Job*>(parameter);
        try {
            job->result = job->read();
        } catch (...) {
            // Nothing read: an empty list, and the window works as before.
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
    std::function<Result()> read_;
    std::unique_ptr<Job> job_;
    HANDLE thread_ = nullptr;
};
