// The look on Linux: a non-blocking connect, and poll for its end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "network/network_look.hpp"

namespace {

// Owns the descriptor and closes it on every return of look_at; a copy would close the same
// descriptor twice, so copying is deleted.
class Socket {
  public:
    Socket() : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const int descriptor;
};

// Takes an errno value, whether from connect itself or from SO_ERROR later.
LookResult answer_for(int error) {
    // A reset is a device that answers with no listener on the port.
    if (error == 0 || error == ECONNREFUSED) {
        return LookResult::answered;
    }
    return error == ENETUNREACH ? LookResult::no_route : LookResult::silent;
}

}  // namespace

LookResult look_at(std::uint32_t address, std::uint16_t port, std::chrono::milliseconds bound) {
    const Socket connection;
    if (connection.descriptor < 0) {
        return LookResult::silent;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);
    if (connect(connection.descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
        0) {
        return LookResult::answered;
    }
    // EINPROGRESS means the connection is still being made; any other error is already the answer.
    if (errno != EINPROGRESS) {
        return answer_for(errno);
    }
    // Fixed once before the loop, so a wait cut short by a signal resumes with the time left, not
    // with the whole bound.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as nothing left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return LookResult::silent;
        }
        pollfd watched{connection.descriptor, POLLOUT, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return LookResult::silent;
        }
        // poll wakes for a failed connect as well as for a finished one; SO_ERROR tells them
        // apart, with 0 for a connection made.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(connection.descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
            return LookResult::silent;
        }
        return answer_for(error);
    }
}
