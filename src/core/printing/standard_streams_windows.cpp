#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "printing/standard_streams.hpp"

namespace {

// The console's output code page before this program changed it; 0 without a console.
UINT callers_code_page = 0;

void restore_code_page() {
    if (callers_code_page != 0) {
        SetConsoleOutputCP(callers_code_page);
    }
}

}  // namespace

void prepare_standard_streams() {
    // The console is shared with the shell that started us: it gets its code page back.
    callers_code_page = GetConsoleOutputCP();
    if (callers_code_page != 0 && callers_code_page != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
        std::atexit(restore_code_page);
    }
    // The command block carries its own CR LF, which text mode would turn into
    // CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void end_process_now(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    restore_code_page();
    // ExitProcess would take the loader lock and call every library's detach: a
    // thread stopped inside the driver library (or its DllMain) may hold that lock or
    // what the detach waits for.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    // Not reached; TerminateProcess on the current process does not return.
    std::abort();
}
