#include "bounded_call.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "report.hpp"

namespace tavrolink {

namespace {

void do_nothing(int) {}

// The real-time signal the timers send: the highest one whose disposition is still
// the default, given a handler that does nothing and no SA_RESTART, so that the call
// it interrupts ends. 0 when every one is taken.
int timer_signal() {
    static const int chosen = [] {
        for (int signal = SIGRTMAX; signal >= SIGRTMIN; --signal) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
                current.sa_handler != SIG_DFL) {
                continue;
            }
            struct sigaction ours {};
            ours.sa_handler = do_nothing;
            sigemptyset(&ours.sa_mask);
            if (sigaction(signal, &ours, nullptr) == 0) {
                return signal;
            }
        }
        return 0;
    }();
    return chosen;
}

timespec as_timespec(std::chrono::nanoseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((span - seconds).count())};
}

}  // namespace

BoundedCall call_within(std::chrono::milliseconds limit, const std::function<long()>& call) {
    const int signal = timer_signal();
    if (signal == 0) {
        throw DriverFailure("no real-time signal is free to bound a wait with");
    }
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    // glibc 2.36 has no name for the thread's field.
    event._sigev_un._tid = gettid();
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        throw DriverFailure("cannot make a timer to bound a wait with: " +
                            std::string(std::strerror(errno)));
    }
    sigset_t only_the_timer;
    sigfillset(&only_the_timer);
    sigdelset(&only_the_timer, signal);
    sigset_t old_mask;
    pthread_sigmask(SIG_SETMASK, &only_the_timer, &old_mask);
    // Again and again after the limit: a signal that came just before the call blocked
    // would otherwise leave it blocked for good.
    const itimerspec when{as_timespec(std::chrono::milliseconds(20)), as_timespec(limit)};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    timer_settime(timer, 0, &when, nullptr);

    BoundedCall outcome;
    outcome.result = call();
    outcome.error = errno;
    outcome.timed_out = outcome.result < 0 && outcome.error == EINTR &&
                        std::chrono::steady_clock::now() >= deadline;

    timer_delete(timer);
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    errno = outcome.error;
    return outcome;
}

}  // namespace tavrolink
