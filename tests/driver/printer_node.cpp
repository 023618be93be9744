// The test's side of the stand-in nodes: the server's process, started and ended, and
// the test's orders to it.
#include "printer_node.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "printer_node_protocol.hpp"

extern char** environ;

using printer_node_protocol::Order;

struct PrinterNode::State {
    std::filesystem::path mount_point;
    std::string why_unavailable;
    bool available = false;
    // This process's end of the socket to the server, which ends once this end closes
    // (when the test's process ends, whatever ends it), and then closes its own.
    int socket = -1;
    // One order at a time: the tests give them from several threads.
    std::mutex asking;

    struct Answer {
        std::int64_t value = 0;
        std::string text;
    };

    Answer ask(Order order, std::int64_t value = 0) {
        const std::lock_guard lock(asking);
        const printer_node_protocol::Request request{order, value};
        Answer answer;
        if (!printer_node_protocol::write_all(socket, &request, sizeof request) ||
            !printer_node_protocol::read_answer(socket, answer.value, answer.text)) {
            throw std::runtime_error("the server of the printer node at " + mount_point.string() +
                                     " has gone");
        }
        return answer;
    }
};

namespace {

// Starts the server with `theirs` as its file descriptor 3 and nothing of the test's
// standard streams (a test's limit waits until they close); false when it cannot.
// The process started leaves its server behind and ends at once.
bool start_server(int theirs, const std::filesystem::path& mount_point) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, printer_node_protocol::server_socket);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    }
    const std::string path = PRINTER_NODE_SERVER;
    const std::string mount = mount_point.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(mount.c_str()), nullptr};
    pid_t started = -1;
    const int error = posix_spawn(&started, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return error == 0 && waitpid(started, &status, 0) == started && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

PrinterNode::PrinterNode() : state_(std::make_unique<State>()) {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        state_->why_unavailable = "/dev/fuse is not usable here: " + std::string(strerror(errno));
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "printer-node-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state_->why_unavailable = "no temporary folder";
        return;
    }
    state_->mount_point = folder;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        state_->why_unavailable = "no socket to the server: " + std::string(strerror(errno));
        return;
    }
    state_->socket = ends[0];
    // Above 3, so that placing it at 3 in the server clears its close-on-exec flag.
    const int theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    ::close(ends[1]);
    const bool started = start_server(theirs, state_->mount_point);
    ::close(theirs);
    if (!started) {
        state_->why_unavailable = std::string("cannot start ") + PRINTER_NODE_SERVER;
        return;
    }
    // The server reads and writes the memory an ioctl points to in this process, as the
    // kernel would; where Yama lets only ancestors do so, this process allows it.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    std::int64_t mounted = -1;
    std::string why;
    if (!printer_node_protocol::read_answer(state_->socket, mounted, why)) {
        why = "the server ended before it mounted";
    }
    if (mounted != 0) {
        state_->why_unavailable = why;
        return;
    }
    state_->available = true;
}

PrinterNode::~PrinterNode() {
    if (state_->available) {
        // A release reaches the server shortly after the close that caused it.
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        int open = 0;
        try {
            while ((open = open_files()) > 0 && Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        if (open > 0) {
            ADD_FAILURE() << open << " file(s) still open on the stand-in nodes in "
                          << state_->mount_point.string()
                          << ": the driver library did not close what it opened";
        }
    }
    if (state_->socket >= 0) {
        // The server unmounts, removes the folder and ends; its end closing says so.
        shutdown(state_->socket, SHUT_WR);
        char rest = 0;
        ssize_t got = 0;
        do {
            got = ::read(state_->socket, &rest, 1);
        } while (got > 0 || (got < 0 && errno == EINTR));
        ::close(state_->socket);
    }
    if (!state_->available && !state_->mount_point.empty()) {
        std::error_code ignored;
        std::filesystem::remove(state_->mount_point, ignored);
    }
}

bool PrinterNode::available() const {
    return state_->available;
}

const std::string& PrinterNode::why_unavailable() const {
    return state_->why_unavailable;
}

std::filesystem::path PrinterNode::path() const {
    return state_->mount_point / "lp0";
}

std::string PrinterNode::received() const {
    return state_->ask(Order::received).text;
}

void PrinterNode::end_transfers(Transfers how) {
    state_->ask(Order::end_transfers, static_cast<std::int64_t>(how));
}

void PrinterNode::take_data() {
    end_transfers(Transfers::taken);
}

void PrinterNode::unplug() {
    state_->ask(Order::unplug);
}

void PrinterNode::set_status(int status) {
    state_->ask(Order::set_status, status);
}

std::filesystem::path PrinterNode::serial_path() const {
    return state_->mount_point / "ttyUSB0";
}

void PrinterNode::set_line(Line line) {
    state_->ask(Order::set_line, static_cast<std::int64_t>(line));
}

void PrinterNode::hang_up() {
    state_->ask(Order::hang_up);
}

std::string PrinterNode::sent() const {
    return state_->ask(Order::sent).text;
}

std::size_t PrinterNode::unsent_at_last_settings_change() const {
    return static_cast<std::size_t>(state_->ask(Order::unsent_at_last_settings_change).value);
}

std::chrono::steady_clock::time_point PrinterNode::last_sent_at() const {
    // The monotonic clock is the machine's, the same in both processes.
    return std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(state_->ask(Order::last_sent_at).value));
}

int PrinterNode::open_files() const {
    return static_cast<int>(state_->ask(Order::open_files).value);
}
