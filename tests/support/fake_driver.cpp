/*
 * Drives the recording driver library from a test through plain function pointers. The constructor
 * loads the library and looks up its five control functions; every other method goes through those
 * pointers, so it must succeed first. The recorded calls stay in the library, and reading them
 * copies them out.
 */
#include "fake_driver.hpp"

#include <stdexcept>

#include "printing/driver_abi.hpp"
#include "printing/shared_library.hpp"

namespace {

template <typename Function>
Function control_function(shared_library::Handle library, const char* name) {
    const auto function = reinterpret_cast<Function>(shared_library::find(library, name));
    // A missing export ends construction here, rather than as a call through a null pointer later.
    if (function == nullptr) {
        throw std::runtime_error(std::string("The fake driver library lacks ") + name);
    }
    return function;
}

}  // namespace

FakeDriver::FakeDriver() {
    const auto library =
        shared_library::load(shared_library::executable_directory() / driver_library_file_name);
    reset_ = control_function<FakeDriverResetFunction>(library, "fakeDriverReset");
    hold_writes_ = control_function<FakeDriverHoldWritesFunction>(library, "fakeDriverHoldWrites");
    hold_closes_ = control_function<FakeDriverHoldClosesFunction>(library, "fakeDriverHoldCloses");
    call_count_ = control_function<FakeDriverCallCountFunction>(library, "fakeDriverCallCount");
    call_ = control_function<FakeDriverCallFunction>(library, "fakeDriverCall");
}

void FakeDriver::reset(std::int32_t open_result) {
    // The final 1 makes uniWrite return its count, so the 0 before it is not used as a result.
    reset_(open_result, 0, 1);
}

void FakeDriver::reset_with_write_result(std::int32_t open_result, std::int32_t write_result) {
    reset_(open_result, write_result, 0);
}

void FakeDriver::hold_writes(bool held) {
    hold_writes_(held ? 1 : 0);
}

void FakeDriver::hold_closes(bool held) {
    hold_closes_(held ? 1 : 0);
}

std::vector<DriverCall> FakeDriver::calls() const {
    std::vector<DriverCall> result;
    // Read once: calls recorded during the loop are left out of this result.
    const std::int32_t count = call_count_();
    for (std::int32_t index = 0; index < count; ++index) {
        FakeDriverCall call{};
        call_(index, &call);
        // The length comes from count, not a terminator, so zero bytes survive: "AB\0" with count
        // 3 gives three characters. Null bytes or com_name become empty strings.
        result.push_back(
            {call.function, call.handle, call.count,
             call.bytes != nullptr ? std::string(call.bytes, static_cast<std::size_t>(call.count))
                                   : std::string(),
             call.com_name != nullptr ? call.com_name : "", call.baudrate,
             std::chrono::steady_clock::time_point(std::chrono::nanoseconds(call.steady_ns))});
    }
    return result;
}

std::vector<std::string> FakeDriver::function_names() const {
    std::vector<std::string> names;
    for (const DriverCall& call : calls()) {
        names.push_back(call.function);
    }
    return names;
}
