// Serves the stand-in nodes of printer_node.hpp through FUSE, in a process of its own,
// so that whatever the test's process does (a file left open at its exit, a kill by
// the test's time limit) the server is there to answer, or gone, and the connection
// with it: the kernel never waits for a server inside the process it is ending.
//
// usage: printer_node_server MOUNT_POINT, with its end of the test's socket as file
// descriptor 3. It leaves the test's process tree at once (ctest's time limit kills
// the whole tree, and a server killed so would leave its mount behind, no longer
// served), answers 0 once mounted (-1 and why when it cannot mount), carries out the
// test's orders (printer_node_protocol.hpp) until the test's end of the socket
// closes, and then unmounts, removes MOUNT_POINT and ends.
#define FUSE_USE_VERSION 35
#include <fcntl.h>
#include <fuse.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "printer_node.hpp"
#include "printer_node_protocol.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* printer_name = "/lp0";
constexpr const char* serial_name = "/ttyUSB0";
// What the adapter's driver queues before a write must wait.
constexpr std::size_t queue_room = 4096;

// The kernel's own struct termios, which TCGETS and TCSETS carry (not glibc's).
struct KernelTermios {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
};
static_assert(sizeof(KernelTermios) == 36);

// The nodes' state, which the FUSE threads and the test's orders share.
struct Node {
    using Transfers = PrinterNode::Transfers;
    using Line = PrinterNode::Line;

    mutable std::mutex mutex;
    std::condition_variable changed;
    // Set when the test has gone, so that calls still waiting end.
    bool closing = false;
    // Files open on either node: opened and not yet released.
    int open_files = 0;

    // The printer node.
    std::string received;
    std::uint64_t transfers_started = 0;
    std::uint64_t transfers_ended = 0;
    bool last_transfer_failed = false;
    Transfers ending = Transfers::held;
    bool unplugged = false;
    int status = 0x18;
    fuse_pollhandle* printer_poll = nullptr;

    // The serial adapter: a cooked terminal at 9600 bit/s at first.
    KernelTermios settings{ICRNL | IXON,
                           OPOST | ONLCR,
                           B9600 | CS8 | CREAD | HUPCL,
                           ISIG | ICANON | ECHO | IEXTEN,
                           0,
                           {}};
    std::string queue;
    std::string in_adapter;
    std::string sent;
    Line line = Line::moving;
    bool hung_up = false;
    std::size_t unsent_at_settings_change = 0;
    Clock::time_point last_sent;
    fuse_pollhandle* serial_poll = nullptr;

    bool transfer_in_flight() const { return transfers_started > transfers_ended; }

    // Ends the transfer in flight as the test said transfers end.
    void end_transfer_in_flight() {
        if (transfer_in_flight() && ending != Transfers::held) {
            transfers_ended = transfers_started;
            last_transfer_failed = ending == Transfers::failed;
        }
    }

    // Moves the serial bytes as far as the line lets them go.
    void move_line() {
        if (line == Line::stopped) {
            return;
        }
        in_adapter += queue;
        queue.clear();
        if (line == Line::moving && !in_adapter.empty()) {
            sent += in_adapter;
            in_adapter.clear();
            last_sent = Clock::now();
        }
    }

    // Tells waiting calls and polls that something changed. Under the mutex.
    void notify() {
        changed.notify_all();
        for (fuse_pollhandle** handle : {&printer_poll, &serial_poll}) {
            if (*handle != nullptr) {
                fuse_notify_poll(*handle);
            }
        }
    }
};

using State = Node;
using Transfers = Node::Transfers;
using Line = Node::Line;

State& state() {
    return *static_cast<State*>(fuse_get_context()->private_data);
}

bool is_printer(const char* path) {
    return std::strcmp(path, printer_name) == 0;
}

bool is_serial(const char* path) {
    return std::strcmp(path, serial_name) == 0;
}

// Waits until `done` holds, in short steps so that an interrupted request is seen:
// false when it was interrupted or the file system goes away.
template <typename Done>
bool wait_until(std::unique_lock<std::mutex>& lock, State& node, Done done) {
    while (!done()) {
        if (fuse_interrupted() != 0 || node.closing) {
            return false;
        }
        node.changed.wait_for(lock, 5ms);
    }
    return true;
}

// The caller's memory, read and written as the kernel does for a device's ioctl.
int copy_to_caller(void* to, const void* from, std::size_t size) {
    iovec local{const_cast<void*>(from), size};
    iovec remote{to, size};
    return process_vm_writev(fuse_get_context()->pid, &local, 1, &remote, 1, 0) ==
                   static_cast<ssize_t>(size)
               ? 0
               : -EFAULT;
}

int copy_from_caller(void* to, const void* from, std::size_t size) {
    iovec local{to, size};
    iovec remote{const_cast<void*>(from), size};
    return process_vm_readv(fuse_get_context()->pid, &local, 1, &remote, 1, 0) ==
                   static_cast<ssize_t>(size)
               ? 0
               : -EFAULT;
}

void keep_poll_handle(fuse_pollhandle*& kept, fuse_pollhandle* handle) {
    if (handle != nullptr) {
        if (kept != nullptr) {
            fuse_pollhandle_destroy(kept);
        }
        kept = handle;
    }
}

int get_attributes(const char* path, struct stat* attributes, fuse_file_info*) {
    std::memset(attributes, 0, sizeof *attributes);
    if (std::strcmp(path, "/") == 0) {
        attributes->st_mode = S_IFDIR | 0755;
        attributes->st_nlink = 2;
        return 0;
    }
    if (is_printer(path) || is_serial(path)) {
        attributes->st_mode = S_IFREG | 0666;
        attributes->st_nlink = 1;
        return 0;
    }
    return -ENOENT;
}

int open_node(const char* path, fuse_file_info* file) {
    if (!is_printer(path) && !is_serial(path)) {
        return -ENOENT;
    }
    // Every write reaches us as it is made, as on a device.
    file->direct_io = 1;
    file->nonseekable = 1;
    State& node = state();
    const std::lock_guard lock(node.mutex);
    ++node.open_files;
    return 0;
}

int release_node(const char*, fuse_file_info*) {
    State& node = state();
    const std::lock_guard lock(node.mutex);
    --node.open_files;
    return 0;
}

int write_to_printer(State& node, const char* bytes, std::size_t size, bool blocking) {
    std::unique_lock lock(node.mutex);
    if (node.unplugged) {
        return -ENODEV;
    }
    if (!blocking && node.transfer_in_flight()) {
        return -EAGAIN;
    }
    // A blocking write waits for the transfer in flight first.
    if (!wait_until(lock, node, [&] { return !node.transfer_in_flight() || node.unplugged; })) {
        return -EINTR;
    }
    if (node.unplugged) {
        return -ENODEV;
    }
    node.received.append(bytes, size);
    const std::uint64_t mine = ++node.transfers_started;
    node.end_transfer_in_flight();
    node.notify();
    if (!blocking) {
        // Counted as written before the printer has it, as the kernel does.
        return static_cast<int>(size);
    }
    if (!wait_until(lock, node, [&] { return node.transfers_ended >= mine || node.unplugged; })) {
        return -EINTR;
    }
    if (node.unplugged) {
        return -ENODEV;
    }
    return node.last_transfer_failed ? -EIO : static_cast<int>(size);
}

int write_to_serial(State& node, const char* bytes, std::size_t size) {
    const std::lock_guard lock(node.mutex);
    if (node.hung_up) {
        return -EIO;
    }
    const std::size_t taken = std::min(size, queue_room - node.queue.size());
    if (taken == 0) {
        return -EAGAIN;
    }
    node.queue.append(bytes, taken);
    node.move_line();
    node.notify();
    return static_cast<int>(taken);
}

int write_node(const char* path, const char* bytes, std::size_t size, off_t, fuse_file_info* file) {
    State& node = state();
    if (is_printer(path)) {
        return write_to_printer(node, bytes, size, (file->flags & O_NONBLOCK) == 0);
    }
    return write_to_serial(node, bytes, size);
}

int poll_node(const char* path, fuse_file_info*, fuse_pollhandle* handle, unsigned* events) {
    State& node = state();
    const std::lock_guard lock(node.mutex);
    if (is_printer(path)) {
        keep_poll_handle(node.printer_poll, handle);
        *events = (node.transfer_in_flight() ? 0 : POLLOUT) | (node.unplugged ? POLLHUP : 0);
    } else {
        keep_poll_handle(node.serial_poll, handle);
        *events = node.hung_up                     ? POLLOUT | POLLERR | POLLHUP
                  : node.queue.size() < queue_room ? POLLOUT
                                                   : 0;
    }
    return 0;
}

int printer_ioctl(State& node, unsigned int command, void* argument) {
    const std::lock_guard lock(node.mutex);
    if (node.unplugged) {
        return -ENODEV;
    }
    if (command == LPGETSTATUS) {
        return copy_to_caller(argument, &node.status, sizeof node.status);
    }
    return -ENOTTY;
}

int serial_ioctl(State& node, unsigned int command, void* argument) {
    std::unique_lock lock(node.mutex);
    if (node.hung_up) {
        return -EIO;
    }
    const auto drained = [&] {
        return (node.queue.empty() && node.in_adapter.empty()) || node.hung_up;
    };
    switch (command) {
        case TCGETS:
            return copy_to_caller(argument, &node.settings, sizeof node.settings);
        case TCSETSW:
        case TCSETSF:
            if (!wait_until(lock, node, drained)) {
                return -EINTR;
            }
            [[fallthrough]];
        case TCSETS:
            if (node.hung_up) {
                return -EIO;
            }
            node.unsent_at_settings_change = node.queue.size() + node.in_adapter.size();
            return copy_from_caller(&node.settings, argument, sizeof node.settings);
        case TIOCOUTQ: {
            const int queued = static_cast<int>(node.queue.size());
            return copy_to_caller(argument, &queued, sizeof queued);
        }
        case TCSBRK:
            if (!wait_until(lock, node, drained)) {
                return -EINTR;
            }
            return node.hung_up ? -EIO : 0;
        case TCFLSH:
            if (reinterpret_cast<std::uintptr_t>(argument) != TCIFLUSH) {
                node.queue.clear();
                node.notify();
            }
            return 0;
        case TIOCEXCL:
        case TIOCNXCL:
            return 0;
        default:
            return -ENOTTY;
    }
}

int ioctl_node(const char* path, unsigned int command, void* argument, fuse_file_info*,
               unsigned int, void*) {
    State& node = state();
    return is_printer(path) ? printer_ioctl(node, command, argument)
                            : serial_ioctl(node, command, argument);
}

const fuse_operations operations = [] {
    fuse_operations ops{};
    ops.getattr = get_attributes;
    ops.open = open_node;
    ops.release = release_node;
    ops.write = write_node;
    ops.poll = poll_node;
    ops.ioctl = ioctl_node;
    return ops;
}();

// Carries out one order of the test; false when the answer could not go back.
bool carry_out(State& node, const printer_node_protocol::Request& request, int socket) {
    using printer_node_protocol::Order;
    using printer_node_protocol::send_answer;
    std::unique_lock lock(node.mutex);
    switch (request.order) {
        case Order::received: {
            const std::string received = node.received;
            lock.unlock();
            return send_answer(socket, 0, received);
        }
        case Order::end_transfers:
            node.ending = static_cast<Transfers>(request.value);
            node.end_transfer_in_flight();
            node.notify();
            break;
        case Order::unplug:
            node.unplugged = true;
            // The kernel cancels the transfer in flight.
            if (node.transfer_in_flight()) {
                node.transfers_ended = node.transfers_started;
                node.last_transfer_failed = true;
            }
            node.notify();
            break;
        case Order::set_status:
            node.status = static_cast<int>(request.value);
            break;
        case Order::set_line:
            node.line = static_cast<Line>(request.value);
            node.move_line();
            node.notify();
            break;
        case Order::hang_up:
            node.hung_up = true;
            node.notify();
            break;
        case Order::sent: {
            const std::string sent = node.sent;
            lock.unlock();
            return send_answer(socket, 0, sent);
        }
        case Order::unsent_at_last_settings_change:
            return send_answer(socket, static_cast<std::int64_t>(node.unsent_at_settings_change));
        case Order::last_sent_at:
            return send_answer(socket, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           node.last_sent.time_since_epoch())
                                           .count());
        case Order::open_files:
            return send_answer(socket, node.open_files);
    }
    lock.unlock();
    return send_answer(socket, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const int socket = printer_node_protocol::server_socket;
    if (argc != 2) {
        printer_node_protocol::send_answer(socket, -1, "usage: printer_node_server MOUNT_POINT");
        return 2;
    }
    const char* mount_point = argv[1];
    // The process started ends here; its child, adopted outside the test's tree and in
    // a session of its own, serves.
    const pid_t server = fork();
    if (server != 0) {
        _exit(server > 0 ? 0 : 1);
    }
    setsid();
    // A node that never changes hands: the state lives as long as the process.
    static State node;
    char program[] = "printer-node";
    char* fuse_argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, fuse_argv);
    fuse* session = fuse_new(&args, &operations, sizeof operations, &node);
    fuse_opt_free_args(&args);
    if (session == nullptr || fuse_mount(session, mount_point) != 0) {
        printer_node_protocol::send_answer(socket, -1, "FUSE cannot mount here");
        return 1;
    }
    // Several threads: a write may wait while a poll, an ioctl or an interrupt comes.
    std::thread loop([session] {
        fuse_loop_config config{};
        config.max_idle_threads = 10;
        fuse_loop_mt(session, &config);
    });
    loop.detach();
    if (printer_node_protocol::send_answer(socket, 0)) {
        printer_node_protocol::Request request{};
        while (printer_node_protocol::read_all(socket, &request, sizeof request) &&
               carry_out(node, request, socket)) {
        }
    }
    // The test has gone. Calls still waiting end; the mount goes, and with this
    // process's end the connection, so that nothing waits for this server any more.
    {
        const std::lock_guard lock(node.mutex);
        node.closing = true;
        node.changed.notify_all();
    }
    fuse_unmount(session);
    // The folder was made for this mount alone; a test that was killed removes nothing.
    rmdir(mount_point);
    _exit(0);
}
