// The settings tool on Linux: with arguments the command line, which needs no display
// and loads no window toolkit; with none the window, a program of its own beside this
// one, which this process becomes.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "command_line_options.hpp"
#include "driver_library.hpp"
#include "run_command_line.hpp"
#include "shared_library.hpp"
#include "standard_streams.hpp"
#include "thread_work.hpp"

namespace {

// The window could not be started: the operation failed, as a send that failed does.
constexpr int exit_no_window = 1;

// Replaces this process with the window program from this program's own folder (never
// from PATH or the working folder), with the same name in argv[0], so that the window
// and its desktop entry see the program as the person started it. Returns only when
// that fails.
int start_window(char* name) {
    std::filesystem::path window;
    try {
        window = shared_library::executable_directory() / WIFI_WINDOW_PROGRAM;
    } catch (const DriverLibraryError& error) {
        std::cerr << program_name << ": cannot start the window: " << error.what() << std::endl;
        return exit_no_window;
    }
    char* const window_arguments[] = {name, nullptr};
    execv(window.c_str(), window_arguments);
    std::cerr << program_name << ": cannot start the window, " << window.string() << ": "
              << std::strerror(errno) << std::endl;
    return exit_no_window;
}

}  // namespace

int main(int argc, char* argv[]) {
    prepare_standard_streams();
    if (argc > 1) {
        return leave_program(run_command_line(std::vector<std::string>(argv + 1, argv + argc)));
    }
    std::string name = argc > 0 ? argv[0] : program_name;
    return start_window(name.data());
}
