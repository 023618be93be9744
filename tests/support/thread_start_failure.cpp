/*
 * Refuses or forwards thread starts by one process-wide flag, so of two ThreadStartsFail objects
 * alive at once the later resets the count and the first destroyed ends the failing for both.
 */
#include "thread_start_failure.hpp"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> failing{false};
std::atomic<int> refusals{0};

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

ThreadStartsFail::ThreadStartsFail() {
    // Zeroed before the flag goes up, so that no refusal is counted and then wiped.
    refusals = 0;
    failing = true;
}

ThreadStartsFail::~ThreadStartsFail() {
    failing = false;
}

int ThreadStartsFail::refused() const {
    return refusals;
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) noexcept {
    if (failing) {
        ++refusals;
        return EAGAIN;
    }
    // The next in the lookup order: the C library's, or a sanitizer's in front of it.
    static const auto next = reinterpret_cast<CreateFunction>(dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, start, argument);
}
