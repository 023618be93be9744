#define FUSE_USE_VERSION 35
#include "printer_node.hpp"

#include <fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

struct PrinterNode::State {
    std::filesystem::path mount_point;
    std::string why_unavailable;
    fuse* session = nullptr;
    std::thread loop;

    mutable std::mutex mutex;
    std::string received;
    // A write is in flight: the printer has not taken it yet.
    bool transfer_pending = false;
    fuse_pollhandle* waiting_poll = nullptr;
};

namespace {

constexpr const char* node_name = "/lp0";

PrinterNode::State& state() {
    return *static_cast<PrinterNode::State*>(fuse_get_context()->private_data);
}

int get_attributes(const char* path, struct stat* attributes, fuse_file_info*) {
    std::memset(attributes, 0, sizeof *attributes);
    if (std::strcmp(path, "/") == 0) {
        attributes->st_mode = S_IFDIR | 0755;
        attributes->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, node_name) == 0) {
        attributes->st_mode = S_IFREG | 0666;
        attributes->st_nlink = 1;
        return 0;
    }
    return -ENOENT;
}

int open_node(const char* path, fuse_file_info* file) {
    if (std::strcmp(path, node_name) != 0) {
        return -ENOENT;
    }
    // Every write reaches us as it is made, as on a device.
    file->direct_io = 1;
    file->nonseekable = 1;
    return 0;
}

int write_node(const char*, const char* bytes, size_t size, off_t, fuse_file_info*) {
    PrinterNode::State& node = state();
    const std::lock_guard lock(node.mutex);
    node.received.append(bytes, size);
    node.transfer_pending = true;
    return static_cast<int>(size);
}

int poll_node(const char*, fuse_file_info*, fuse_pollhandle* handle, unsigned* events) {
    PrinterNode::State& node = state();
    const std::lock_guard lock(node.mutex);
    if (handle != nullptr) {
        if (node.waiting_poll != nullptr) {
            fuse_pollhandle_destroy(node.waiting_poll);
        }
        node.waiting_poll = handle;
    }
    *events = node.transfer_pending ? 0 : POLLOUT;
    return 0;
}

const fuse_operations operations = [] {
    fuse_operations ops{};
    ops.getattr = get_attributes;
    ops.open = open_node;
    ops.write = write_node;
    ops.poll = poll_node;
    return ops;
}();

}  // namespace

PrinterNode::PrinterNode() : state_(std::make_unique<State>()) {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        state_->why_unavailable = "/dev/fuse is not usable here: " + std::string(strerror(errno));
        return;
    }
    char folder[] = "/tmp/printer-node-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state_->why_unavailable = "no temporary folder";
        return;
    }
    state_->mount_point = folder;
    char program[] = "printer-node";
    char* argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    state_->session = fuse_new(&args, &operations, sizeof operations, state_.get());
    fuse_opt_free_args(&args);
    if (state_->session == nullptr || fuse_mount(state_->session, folder) != 0) {
        state_->why_unavailable = "FUSE cannot mount here";
        return;
    }
    state_->loop = std::thread([session = state_->session] { fuse_loop(session); });
}

PrinterNode::~PrinterNode() {
    if (state_->loop.joinable()) {
        fuse_exit(state_->session);
        // The kernel ends the connection, which ends the loop.
        umount2(state_->mount_point.c_str(), MNT_DETACH);
        state_->loop.join();
    }
    if (state_->session != nullptr) {
        fuse_unmount(state_->session);
        fuse_destroy(state_->session);
    }
    if (state_->waiting_poll != nullptr) {
        fuse_pollhandle_destroy(state_->waiting_poll);
    }
    if (!state_->mount_point.empty()) {
        std::error_code ignored;
        std::filesystem::remove(state_->mount_point, ignored);
    }
}

bool PrinterNode::available() const {
    return state_->loop.joinable();
}

const std::string& PrinterNode::why_unavailable() const {
    return state_->why_unavailable;
}

std::filesystem::path PrinterNode::path() const {
    return state_->mount_point / "lp0";
}

std::string PrinterNode::received() const {
    const std::lock_guard lock(state_->mutex);
    return state_->received;
}

void PrinterNode::take_data() {
    const std::lock_guard lock(state_->mutex);
    state_->transfer_pending = false;
    if (state_->waiting_poll != nullptr) {
        fuse_notify_poll(state_->waiting_poll);
    }
}
