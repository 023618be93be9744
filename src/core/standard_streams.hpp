// Standard output and standard error made fit for the diagnostic lines before any
// toolkit starts; one implementation file per platform (standard_streams_posix.cpp,
// standard_streams_windows.cpp).
#pragma once

// POSIX: any of descriptors 0-2 found closed is opened on /dev/null, so that no file
// the program opens later (a display connection) takes its place and receives the
// diagnostics; a write to a pipe whose reader has gone fails instead of ending the
// program, so a send cycle always reaches its close. Windows: the console takes UTF-8
// (and gets the caller's code page back when the program exits) and both streams
// pass their bytes unchanged (no CR added before LF).
void prepare_standard_streams();
