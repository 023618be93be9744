/*
 * Keeps one process-wide count of live ThreadWork objects, which leave_program reads to choose
 * between returning the status and ending the process.
 */
#include "printing/thread_work.hpp"

#include <atomic>

#include "printing/standard_streams.hpp"

namespace {

std::atomic<int> running_work{0};

}  // namespace

ThreadWork::ThreadWork() {
    ++running_work;
}

ThreadWork::~ThreadWork() {
    if (counted) {
        --running_work;
    }
}

ThreadWork::ThreadWork(ThreadWork&& other) noexcept : counted(other.counted) {
    // The count moves with the object; otherwise both destructors would lower it.
    other.counted = false;
}

bool thread_work_running() {
    return running_work.load() > 0;
}

int leave_program(int status) {
    if (thread_work_running()) {
        end_process_now(status);
    }
    return status;
}
