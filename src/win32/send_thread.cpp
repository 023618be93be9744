#include "send_thread.hpp"

#include <process.h>

struct SendThread::Job {
    HWND window;
    UINT finished_message;
    std::function<SendOutcome()> cycle;
    SendOutcome outcome;
};

SendThread::SendThread(HWND window, UINT finished_message)
    : window(window), finished_message(finished_message) {}

SendThread::~SendThread() {
    wait();
}

bool SendThread::start(std::function<SendOutcome()> cycle) {
    job = std::make_unique<Job>(Job{window, finished_message, std::move(cycle), {}});
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, job.get(), 0, nullptr));
    return thread != nullptr;
}

SendOutcome SendThread::finish() {
    // The worker has posted its message; this only waits for it to return.
    wait();
    return job->outcome;
}

unsigned __stdcall SendThread::run(void* parameter) {
    auto* job = static_cast<Job*>(parameter);
    // The cycle reports its own failures; nothing leaves it.
    job->outcome = job->cycle();
    PostMessageW(job->window, job->finished_message, 0, 0);
    return 0;
}

void SendThread::wait() {
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
}
