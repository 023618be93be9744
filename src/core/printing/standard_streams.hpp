// Standard output and standard error made fit for the diagnostic lines before any
// toolkit starts, and the process ended at once with them flushed; one implementation
// file per platform (standard_streams_posix.cpp, standard_streams_windows.cpp).
#pragma once

// POSIX: any of descriptors 0-2 found closed is opened on /dev/null, so that no file
// the program opens later (a display connection) takes its place and receives the
// diagnostics; a write to a pipe whose reader has gone fails instead of ending the
// program, so a send cycle always reaches its close. Windows: the console takes UTF-8
// (and gets the caller's code page back when the program exits) and both streams
// pass their bytes unchanged (no CR added before LF).
void prepare_standard_streams();

// Ends the process with `status` now, while another thread may sit in a driver call
// that never returns: the streams are flushed (and on Windows the console gets its
// code page back), then the process ends without running static destructors or
// atexit handlers, and on Windows without unloading libraries, any of which could
// free or wait for what that thread still holds. The tool keeps no state, so nothing
// else is lost.
[[noreturn]] void end_process_now(int status);
