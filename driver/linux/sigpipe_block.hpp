// A write to a pipe whose reader has gone raises SIGPIPE, which would end the host
// program. While a SigpipeBlock lives the signal is blocked in this thread, and one
// raised by our own write is taken off again, so the write fails with EPIPE instead.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace tavrolink {

class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
    }
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec no_wait{0, 0};
            sigtimedwait(&pipe_, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_mask_;
    bool was_pending_ = false;
};

}  // namespace tavrolink
