// Thread starts that fail, as they do when the system has no threads left to give:
// while a ThreadStartsFail lives, every pthread_create of the process returns EAGAIN
// (std::thread then throws std::system_error). The test program that links
// thread_start_failure.cpp has its own pthread_create, which the dynamic linker finds
// before the C library's; it hands every other start on to that one.
#pragma once

class ThreadStartsFail {
  public:
    ThreadStartsFail();
    ~ThreadStartsFail();
    // The starts refused since this was made.
    int refused() const;
    ThreadStartsFail(const ThreadStartsFail&) = delete;
    ThreadStartsFail& operator=(const ThreadStartsFail&) = delete;
};
