// The settings tool on Linux, the program people start: with arguments the command
// line, with none the window. Each is a module of its own in this program's folder
// (never found through PATH or the working folder), loaded into this process: a run
// with arguments loads no window toolkit, and a start without runs one program, not a
// second one after this. It uses the C library only, so that it loads nothing before it
// knows which half it needs.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "command_line_options.hpp"
#include "program_module.hpp"

namespace {

// A half that cannot be loaded: the operation failed, as a send that failed does.
constexpr int exit_not_started = 1;

using ModuleEntry = int (*)(int, char**);

// Loads `module` from this program's folder and runs its entry; `what` names the half
// in the one line that says why it could not be started.
int run_module(const char* module, const char* what, int argc, char* argv[]) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        std::fprintf(stderr,
                     "%s: cannot start the %s: cannot find the program's own folder: "
                     "/proc/self/exe: %s\n",
                     program_name, what, length < 0 ? std::strerror(errno) : "too long");
        return exit_not_started;
    }
    path[length] = '\0';
    char* const folder_end = std::strrchr(path, '/') + 1;
    const size_t room = sizeof path - static_cast<size_t>(folder_end - path);
    if (std::strlen(module) >= room) {
        std::fprintf(stderr, "%s: cannot start the %s: %s: the path is too long\n", program_name,
                     what, path);
        return exit_not_started;
    }
    std::strcpy(folder_end, module);
    // Bound lazily, as the dynamic loader binds a program's own libraries.
    void* const loaded = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s: cannot start the %s, %s\n", program_name, what, dlerror());
        return exit_not_started;
    }
    const auto entry = reinterpret_cast<ModuleEntry>(dlsym(loaded, program_module_entry));
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: cannot start the %s, %s: it has no %s\n", program_name, what,
                     path, program_module_entry);
        return exit_not_started;
    }
    return entry(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        return run_module(WIFI_COMMAND_LINE_MODULE, "command line", argc, argv);
    }
    return run_module(WIFI_WINDOW_MODULE, "window", argc, argv);
}
