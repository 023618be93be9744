// On Linux, a send's thread that handed its result over has ended before the result
// is used. Linux only: there a thread's own state, the C library's and its thread-local
// objects, is gone before a join returns, which the program's end relies on; the
// Windows runtime's thread-local objects follow rules of their own (under Wine this
// one's destructor had not finished when the join returned).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "printing/thread_work.hpp"

using namespace std::chrono_literals;

namespace {

// Stands for what a thread holds until it ends: the C library frees its per-thread
// state (a failed dlsym's message among it) only then, and a program that ends while
// such a thread is still ending leaks it in the leak checker's eyes.
struct EndOfThread {
    std::atomic<bool>* ended = nullptr;
    ~EndOfThread() {
        if (ended != nullptr) {
            std::this_thread::sleep_for(300ms);
            *ended = true;
        }
    }
};
thread_local EndOfThread end_of_thread;

TEST(ThreadWorkTest, AThreadThatGaveItsResultHasEndedWhenTheResultComes) {
    std::atomic<bool> ended{false};
    const std::optional<int> result = run_within<int>(60s, [&ended] {
        end_of_thread.ended = &ended;
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(ended);
}

}  // namespace
