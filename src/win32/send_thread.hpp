// The send cycle on a worker thread: the thread touches no window; when the cycle has
// returned it posts a message to the window, whose handler takes the outcome.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "send_outcome.hpp"

class SendThread {
  public:
    SendThread(HWND window, UINT finished_message);
    // Waits for a cycle still running: its printer must see the close.
    ~SendThread();
    SendThread(const SendThread&) = delete;
    SendThread& operator=(const SendThread&) = delete;

    // Runs `cycle` on a new thread; false when no thread could be started.
    bool start(std::function<SendOutcome()> cycle);
    // The outcome, once finished_message has come; the thread has ended then.
    SendOutcome finish();

  private:
    struct Job;
    static unsigned __stdcall run(void* parameter);
    void wait();

    HWND window;
    UINT finished_message;
    std::unique_ptr<Job> job;
    HANDLE thread = nullptr;
};
