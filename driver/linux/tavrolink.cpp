// Our Tavrolink.dll for Linux: the four functions the settings tool calls and two of
// our own, uniOpenUsbDevice and uniLastError, with C linkage and nothing else exported. Every
// failure is a failure value (-1 from an opener, 0 from uniWrite and uniClose) and its
// words, kept for uniLastError, per thread, until that thread's next call. The library
// writes nothing to the program's streams. Nothing thrown inside leaves the library.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "connection_table.hpp"
#include "openers.hpp"
#include "printing/driver_abi.hpp"
#include "report.hpp"

#define TAVROLINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

tavrolink::ConnectionTable& connections() {
    static tavrolink::ConnectionTable table;
    return table;
}

template <typename Body>
std::int32_t reporting_failures(std::int32_t failure, Body body) noexcept {
    tavrolink::clear_problem();
    try {
        return body();
    } catch (const std::exception& error) {
        tavrolink::report_problem(error.what());
    } catch (...) {
        tavrolink::report_problem("unexpected error");
    }
    return failure;
}

// The length of the longest prefix of `text` that fits `size` bytes and does not end
// inside a UTF-8 sequence.
std::size_t fitting_length(const std::string& text, std::size_t size) {
    if (text.size() <= size) {
        return text.size();
    }
    std::size_t length = size;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

std::int32_t keep(std::unique_ptr<tavrolink::Connection> connection) {
    const std::int32_t handle = connections().add(std::move(connection));
    if (handle < 0) {
        throw tavrolink::DriverFailure("no connection handles are left in this process");
    }
    return handle;
}

}  // namespace

TAVROLINK_EXPORT std::int32_t uniOpenUsb() {
    return reporting_failures(-1, [] { return keep(tavrolink::open_usb_printer()); });
}

TAVROLINK_EXPORT std::int32_t uniOpenUsbDevice(const char* path) {
    return reporting_failures(-1, [&] { return keep(tavrolink::open_usb_printer_at(path)); });
}

TAVROLINK_EXPORT std::int32_t uniOpenCom(const char* comName, std::int32_t baudrate) {
    return reporting_failures(-1,
                              [&] { return keep(tavrolink::open_serial_port(comName, baudrate)); });
}

TAVROLINK_EXPORT std::int32_t uniWrite(std::int32_t handle, const char* bytes, std::int32_t count) {
    return reporting_failures(0, [&] {
        const auto connection = connections().find(handle);
        if (connection == nullptr) {
            throw tavrolink::DriverFailure("write to unknown handle " + std::to_string(handle));
        }
        if (bytes == nullptr || count < 1) {
            throw tavrolink::DriverFailure("nothing to write to " + connection->path());
        }
        connection->write_all(bytes, static_cast<std::size_t>(count));
        return count;
    });
}

TAVROLINK_EXPORT std::int32_t uniClose(std::int32_t handle) {
    return reporting_failures(0, [&] {
        const auto connection = connections().remove(handle);
        if (connection == nullptr) {
            throw tavrolink::DriverFailure("close of unknown handle " + std::to_string(handle));
        }
        connection->finish();
        return 1;
    });
}

TAVROLINK_EXPORT std::int32_t uniLastError(char* buffer, std::int32_t size) {
    const std::string& last_problem = tavrolink::latest_problem();
    if (buffer != nullptr && size > 0) {
        const std::size_t length = fitting_length(last_problem, static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, last_problem.data(), length);
        buffer[length] = '\0';
    }
    return static_cast<std::int32_t>(std::min<std::size_t>(last_problem.size(), INT32_MAX));
}

// The exports must have exactly the types the program calls them through.
static_assert(std::is_same_v<decltype(&uniOpenUsb), UniOpenUsbFunction>);
static_assert(std::is_same_v<decltype(&uniOpenCom), UniOpenComFunction>);
static_assert(std::is_same_v<decltype(&uniWrite), UniWriteFunction>);
static_assert(std::is_same_v<decltype(&uniClose), UniCloseFunction>);
static_assert(std::is_same_v<decltype(&uniOpenUsbDevice), UniOpenUsbDeviceFunction>);
static_assert(std::is_same_v<decltype(&uniLastError), UniLastErrorFunction>);
