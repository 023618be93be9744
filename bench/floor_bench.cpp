// The program against its floors, in one run, the four alternating round by round:
// - the window, started as people start it (the program with no arguments, which
//   loads its window), against a bare Qt form of the same kinds of widgets
//   (bare_form.cpp): from the process's start to its window mapped on the display, and
//   its resident memory once shown;
// - the command line sending to one printer through the recording library, which
//   returns at once, against a program that only sleeps the send's 100 ms pause
//   (pause_only.cpp): from the process's start to its exit.
// Prints the median of each, its ratio to the floor's median, and the median of the
// rounds' own ratios (each against the floor measured next to it, which the machine's
// drifts touch alike).
//
// usage: xvfb-run -a dbus-run-session -- floor_bench [ROUNDS]
//        (61 rounds unless given, after one warm-up; a session bus as on a desktop)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// How long a window is left to settle before its memory is read: the lists it reads
// after showing (printers, networks) are in by then.
constexpr auto settle_time = std::chrono::seconds(1);
constexpr auto window_limit = std::chrono::seconds(20);
// A pause before each measured start, so that none starts while the display server
// and the kernel still clear up after the one before.
constexpr auto quiet_time = std::chrono::milliseconds(300);

// The pause, spent busy: a virtual machine's processor left idle for it runs the next
// few tens of milliseconds at up to half its speed (seen here: a fixed loop of 10 ms
// takes 15 ms after 300 ms of sleep), which would make each start's time a matter of
// how deeply the processor slept.
void pause_busy() {
    const Clock::time_point end = Clock::now() + quiet_time;
    while (Clock::now() < end) {
    }
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The environment of the measured programs: this one's, with the window looking at
// no address (the form's 192.168.1.100 may lie in a network of this machine).
std::vector<std::string> environment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "WIFI_SETTING_TOOL_TEST_WATCH=", 29) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.emplace_back("WIFI_SETTING_TOOL_TEST_WATCH=off");
    return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Starts `arguments` with standard input from `input` (or /dev/null) and standard
// output and error thrown away.
pid_t start(std::vector<std::string> arguments, int input = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    static std::vector<std::string> variables = environment();
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(variables);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    }
    return child;
}

int wait_for(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

double resident_megabytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    throw std::runtime_error("no VmRSS for process " + std::to_string(process));
}

// The display named by DISPLAY, watched for top-level windows being mapped.
class Display {
  public:
    Display() : connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection) != 0) {
            throw std::runtime_error("no display: run under xvfb-run -a");
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        if (!atom) {
            throw std::runtime_error("cannot look up _NET_WM_PID");
        }
        pid_atom = atom->atom;
        xcb_flush(connection);
    }
    ~Display() { xcb_disconnect(connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Waits until a top-level window of `process` is mapped; false when `deadline`
    // comes first.
    bool wait_for_map(pid_t process, Clock::time_point deadline) {
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const bool mapped = is_top_level_map_of(event, process);
                std::free(event);
                if (mapped) {
                    return true;
                }
            }
            if (xcb_connection_has_error(connection) != 0) {
                throw std::runtime_error("the display connection broke");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

  private:
    bool is_top_level_map_of(const xcb_generic_event_t* event, pid_t process) {
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
            return false;
        }
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->override_redirect != 0 || map->event != root) {
            return false;
        }
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, map->window, pid_atom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr),
            &std::free);
        return property && xcb_get_property_value_length(property.get()) == 4 &&
               *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) ==
                   static_cast<std::uint32_t>(process);
    }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
    xcb_atom_t pid_atom = 0;
};

struct WindowStart {
    double milliseconds;
    double megabytes;
};

WindowStart start_window(Display& display, const std::string& program) {
    pause_busy();
    const Clock::time_point started = Clock::now();
    const pid_t child = start({program});
    if (!display.wait_for_map(child, started + window_limit)) {
        kill(child, SIGKILL);
        wait_for(child);
        throw std::runtime_error(program + " showed no window");
    }
    const double milliseconds = milliseconds_since(started);
    std::this_thread::sleep_for(settle_time);
    const double megabytes = resident_megabytes(child);
    kill(child, SIGTERM);
    wait_for(child);
    return {milliseconds, megabytes};
}

double run_to_exit(const std::vector<std::string>& arguments, const std::string& input) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        throw std::runtime_error("no pipe");
    }
    // A few bytes: the pipe holds them before the program reads.
    if (write(pipe_ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("cannot write the program's input");
    }
    close(pipe_ends[1]);
    pause_busy();
    const Clock::time_point started = Clock::now();
    const pid_t child = start(arguments, pipe_ends[0]);
    const int status = wait_for(child);
    const double milliseconds = milliseconds_since(started);
    close(pipe_ends[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
    return milliseconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series {
    const char* what;
    const char* unit;
    std::vector<double> program;
    std::vector<double> floor;
};

void print(const Series& series) {
    const double program = median(series.program);
    const double floor = median(series.floor);
    std::vector<double> paired;
    for (std::size_t round = 0; round < series.program.size(); ++round) {
        paired.push_back(series.program[round] / series.floor[round]);
    }
    const auto [program_low, program_high] =
        std::minmax_element(series.program.begin(), series.program.end());
    const auto [floor_low, floor_high] =
        std::minmax_element(series.floor.begin(), series.floor.end());
    std::printf("%-30s %8.1f %8.1f  x%.3f  x%.3f   (%s; program %.1f-%.1f, floor %.1f-%.1f)\n",
                series.what, program, floor, program / floor, median(paired), series.unit,
                *program_low, *program_high, *floor_low, *floor_high);
}

// The machine, for the table: cores and processor model.
std::string machine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string model = "unknown processor";
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return std::to_string(std::thread::hardware_concurrency()) + " cores, " + model;
}

// The program, its two halves and the recording library as Tavrolink.dll, side by side
// in a folder of their own, as installed.
class Installed {
  public:
    Installed() {
        char pattern[] = "/tmp/floor_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        folder = pattern;
        fs::copy_file(PROGRAM, folder / "wifi-setting-tool");
        for (const fs::path module : {COMMAND_LINE_MODULE, WINDOW_MODULE}) {
            fs::copy_file(module, folder / module.filename());
        }
        fs::copy_file(RECORDING_LIBRARY, folder / "Tavrolink.dll");
    }
    ~Installed() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    std::string program() const { return (folder / "wifi-setting-tool").string(); }

  private:
    fs::path folder;
};

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 61;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
        return 2;
    }
    // Without a session bus every Qt program starts one of its own as it starts (its
    // accessibility bridge asks for it), which no desktop makes it do.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        std::fprintf(stderr,
                     "floor_bench: no session bus: run it under dbus-run-session, as "
                     "on a desktop\n");
        return 2;
    }
    try {
        Display display;
        const Installed installed;
        const std::vector<std::string> send = {installed.program(), "--ssid", "Shop",
                                               "--password-stdin"};
        const std::string passphrase = "secret99\n";
        Series start{"window: start to mapped", "ms", {}, {}};
        Series memory{"window: resident once shown", "MB", {}, {}};
        Series command{"command line: one printer", "ms", {}, {}};
        // Round 0 warms the caches and is not counted.
        for (int round = 0; round <= rounds; ++round) {
            const WindowStart window = start_window(display, installed.program());
            const WindowStart bare = start_window(display, BARE_FORM);
            const double sent = run_to_exit(send, passphrase);
            const double paused = run_to_exit({PAUSE_ONLY}, "");
            if (round == 0) {
                continue;
            }
            start.program.push_back(window.milliseconds);
            start.floor.push_back(bare.milliseconds);
            memory.program.push_back(window.megabytes);
            memory.floor.push_back(bare.megabytes);
            command.program.push_back(sent);
            command.floor.push_back(paused);
        }
        std::printf("%s; median of %d rounds, alternating, after one warm-up\n", machine().c_str(),
                    rounds);
        std::printf("%-30s %8s %8s  %-6s  %s\n", "", "program", "floor", "ratio", "paired");
        for (const Series* series : {&start, &memory, &command}) {
            print(*series);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "floor_bench: %s\n", error.what());
        return 1;
    }
}
