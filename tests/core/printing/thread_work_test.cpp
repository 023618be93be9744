// Work on a thread of its own, given up after a time limit, and the count of work
// still running that the program's end reads.
#include "printing/thread_work.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Holds a piece of work until the test lets it go.
class Gate {
  public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Until nothing counts as running; false if that takes longer than a minute.
bool wait_until_no_work() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (thread_work_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(ThreadWorkTest, WorkThatReturnsInTimeGivesItsResultAndCountsNoMore) {
    ASSERT_FALSE(thread_work_running());
    const std::optional<int> result = run_within<int>(60s, [] { return 42; });
    EXPECT_EQ(result, 42);
    // Its count ended before its result came: whoever has the result finds nothing
    // running, and the program ends as usual.
    EXPECT_FALSE(thread_work_running());
    EXPECT_EQ(leave_program(3), 3);
}

TEST(ThreadWorkTest, WorkPastItsLimitIsLeftRunningAndNotWaitedFor) {
    auto gate = std::make_shared<Gate>();
    const auto start = std::chrono::steady_clock::now();
    const std::optional<int> result = run_within<int>(200ms, [gate] {
        gate->wait();
        return 1;
    });
    EXPECT_FALSE(result.has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    // Still inside the work, and counted so.
    EXPECT_TRUE(thread_work_running());

    gate->open();
    EXPECT_TRUE(wait_until_no_work());
}

TEST(ThreadWorkTest, AMovedCountCountsOnce) {
    {
        ThreadWork first;
        EXPECT_TRUE(thread_work_running());
        const ThreadWork second(std::move(first));
        EXPECT_TRUE(thread_work_running());
    }
    EXPECT_FALSE(thread_work_running());
}

}  // namespace
