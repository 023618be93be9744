#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "standard_streams.hpp"

void prepare_standard_streams() {
    // The command block carries its own CR LF, which text mode would turn into
    // CR CR LF.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
