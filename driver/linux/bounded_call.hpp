// Blocking system calls with a time limit.
//
// Some answers come only to a call that blocks: a USB printer node tells whether a
// transfer went through only to a write that waits for it (a non-blocking write is
// counted as done before the printer has it), and a serial port's own buffer is
// waited for only by tcdrain. Neither call takes a time limit, so a timer interrupts
// it: a POSIX timer of this thread sends it a real-time signal whose handler does
// nothing, and the call returns EINTR. While the call runs every other signal is held
// back in this thread, so that EINTR means that the time ran out; a transfer
// interrupted by anything else could neither be known to have gone nor be sent again.
// The signal is the highest real-time one that nobody else handles, taken once.
//
//   call_within  runs one blocking call, interrupted once `limit` has passed
#pragma once

#include <chrono>
#include <functional>

namespace tavrolink {

struct BoundedCall {
    // What the call returned, and errno after it.
    long result = 0;
    int error = 0;
    // The call was interrupted because the time ran out.
    bool timed_out = false;
};

// Throws DriverFailure when no timer can be had.
BoundedCall call_within(std::chrono::milliseconds limit, const std::function<long()>& call);

}  // namespace tavrolink
