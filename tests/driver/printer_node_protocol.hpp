// What a test and the process that serves its stand-in nodes (printer_node_server)
// say to each other over a stream socket: a request is an order and one number, the
// answer one number and a text (empty for most orders). The server serves until the
// test's end of the socket closes, which happens when the test ends in any way.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace printer_node_protocol {

enum class Order : std::uint8_t {
    received,
    end_transfers,
    unplug,
    set_status,
    set_line,
    hang_up,
    sent,
    unsent_at_last_settings_change,
    last_sent_at,
    open_files,
};

struct Request {
    Order order;
    std::int64_t value;
};

// The file descriptor the server finds its end of the socket at.
constexpr int server_socket = 3;

// Reads or writes all `size` bytes; false when the other end has gone.
inline bool read_all(int fd, void* to, std::size_t size) {
    auto* bytes = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

inline bool write_all(int fd, const void* from, std::size_t size) {
    const auto* bytes = static_cast<const char*>(from);
    while (size > 0) {
        // MSG_NOSIGNAL: a peer that has gone is an answer, not a signal that ends us.
        const ssize_t put = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

inline bool send_answer(int fd, std::int64_t value, const std::string& text = {}) {
    const std::uint64_t length = text.size();
    return write_all(fd, &value, sizeof value) && write_all(fd, &length, sizeof length) &&
           write_all(fd, text.data(), text.size());
}

inline bool read_answer(int fd, std::int64_t& value, std::string& text) {
    std::uint64_t length = 0;
    if (!read_all(fd, &value, sizeof value) || !read_all(fd, &length, sizeof length)) {
        return false;
    }
    text.resize(length);
    return read_all(fd, text.data(), text.size());
}

}  // namespace printer_node_protocol
