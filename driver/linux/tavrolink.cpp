// Our Tavrolink.dll for Linux: the four functions the settings tool calls, with C
// linkage and nothing else exported. Every failure is one "Tavrolink:" line on
// standard error and a failure value: -1 from an opener, 0 from uniWrite and
// uniClose. Nothing thrown inside leaves the library.
#include <cstdint>
#include <exception>
#include <type_traits>

#include "connection_table.hpp"
#include "driver_abi.hpp"
#include "openers.hpp"
#include "report.hpp"

#define TAVROLINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

tavrolink::ConnectionTable& connections() {
    static tavrolink::ConnectionTable table;
    return table;
}

template <typename Body>
std::int32_t reporting_failures(std::int32_t failure, Body body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        tavrolink::report_problem(error.what());
    } catch (...) {
        tavrolink::report_problem("unexpected error");
    }
    return failure;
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

// The exports must have exactly the types the program calls them through.
static_assert(std::is_same_v<decltype(&uniOpenUsb), UniOpenUsbFunction>);
static_assert(std::is_same_v<decltype(&uniOpenCom), UniOpenComFunction>);
static_assert(std::is_same_v<decltype(&uniWrite), UniWriteFunction>);
static_assert(std::is_same_v<decltype(&uniClose), UniCloseFunction>);
