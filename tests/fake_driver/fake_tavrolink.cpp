// A stand-in for the printer maker's Tavrolink.dll that writes to no printer: it
// records every call with its arguments, the bytes and the time, and returns what
// the test asked for. Tests in the same process read the record through the
// fakeDriver* functions; a test that runs the program as a separate process names a
// log file in TAVROLINK_FAKE_LOG and gets one line a call there. While the file named
// by TAVROLINK_FAKE_HOLD exists, uniWrite does not return: a printer that takes its
// time, for as long as a test needs (its log line comes when it returns; "uniWrite
// held" shows when it starts). TAVROLINK_FAKE_WRITE_DELAY holds the seconds the
// process's uniWrite calls take, in order ("4,3600": the first returns after 4 s, the
// second after an hour, any later one at once): a printer, or a maker's library, that
// stops answering; such a call logs "uniWrite-delay handle=H seconds=S" when it
// starts. TAVROLINK_FAKE_WRITE_RESULT sets what uniWrite returns in such a process,
// and a file named by TAVROLINK_FAKE_LOAD_MARK is created when the library is loaded;
// TAVROLINK_FAKE_LOAD_DELAY makes its load take that many seconds (a library that
// waits for something while it starts).
// TAVROLINK_FAKE_CLOSE_DELAY holds the seconds each uniClose takes (logging
// "uniClose-delay handle=H seconds=S" when it starts), and fakeDriverHoldCloses holds
// uniClose as fakeDriverHoldWrites holds uniWrite: a library that does not return from
// closing after a good write.
// On Windows, uniOpenUsb first loads the library named by TAVROLINK_FAKE_LOADS by its
// bare name, as a maker's library may load one of its own, and records whether one
// was found ("LoadLibrary com=<name> ... result=1" or 0).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include "fake_driver_control.hpp"
#include "hex.hpp"
#include "printing/driver_abi.hpp"

namespace {

struct RecordedCall {
    std::string function{};
    std::int32_t handle = 0;
    std::int32_t count = 0;
    std::string bytes{};
    std::string com_name{};
    std::int32_t baudrate = 0;
    std::int64_t steady_ns = 0;
};

std::mutex record_mutex;
// A deque keeps the addresses of earlier records while later ones are added.
std::deque<RecordedCall> calls;
// Set by fakeDriverHoldWrites: uniWrite waits until it is cleared.
bool writes_held = false;
std::condition_variable writes_released;
// Set by fakeDriverHoldCloses: uniClose waits until it is cleared.
bool closes_held = false;
std::condition_variable closes_released;
std::int32_t open_result = 7;
std::int32_t write_result = 0;
bool write_returns_count = true;

void append_line_to_log(const std::string& line) {
    const char* path = std::getenv("TAVROLINK_FAKE_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (std::FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

void append_to_log(const RecordedCall& call, std::int32_t result) {
    append_line_to_log(call.function + " handle=" + std::to_string(call.handle) +
                       " count=" + std::to_string(call.count) + " com=" + call.com_name +
                       " baudrate=" + std::to_string(call.baudrate) + " bytes=" + hex(call.bytes) +
                       " result=" + std::to_string(result));
}

std::int32_t record(RecordedCall call, std::int32_t result) {
    call.steady_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    const std::lock_guard lock(record_mutex);
    append_to_log(call, result);
    calls.push_back(std::move(call));
    return result;
}

// Shows a test that the library was loaded at all.
const struct LoadMark {
    LoadMark() {
        const char* path = std::getenv("TAVROLINK_FAKE_LOAD_MARK");
        if (path != nullptr && *path != '\0') {
            if (std::FILE* mark = std::fopen(path, "wb")) {
                std::fclose(mark);
            }
        }
        if (const char* delay = std::getenv("TAVROLINK_FAKE_LOAD_DELAY"); delay != nullptr) {
            std::this_thread::sleep_for(std::chrono::seconds(std::atoi(delay)));
        }
    }
} load_mark;

[[maybe_unused]] std::int32_t written_result(std::int32_t count) {
    if (const char* result = std::getenv("TAVROLINK_FAKE_WRITE_RESULT");
        result != nullptr && *result != '\0') {
        return static_cast<std::int32_t>(std::strtol(result, nullptr, 10));
    }
    const std::lock_guard lock(record_mutex);
    return write_returns_count ? count : write_result;
}

[[maybe_unused]] void wait_while_held() {
    const char* hold = std::getenv("TAVROLINK_FAKE_HOLD");
    if (hold == nullptr || *hold == '\0') {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(hold, error)) {
        return;
    }
    append_line_to_log("uniWrite held");
    while (std::filesystem::exists(hold, error)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void load_named_library() {
#ifdef _WIN32
    const char* name = std::getenv("TAVROLINK_FAKE_LOADS");
    if (name == nullptr || *name == '\0') {
        return;
    }
    HMODULE loaded = LoadLibraryA(name);
    record({.function = "LoadLibrary", .com_name = name}, loaded != nullptr ? 1 : 0);
    if (loaded != nullptr) {
        FreeLibrary(loaded);
    }
#endif
}

[[maybe_unused]] void wait_while_writes_held() {
    std::unique_lock lock(record_mutex);
    writes_released.wait(lock, [] { return !writes_held; });
}

void wait_while_closes_held() {
    std::unique_lock lock(record_mutex);
    closes_released.wait(lock, [] { return !closes_held; });
}

void delay_close(std::int32_t handle) {
    const char* delay = std::getenv("TAVROLINK_FAKE_CLOSE_DELAY");
    const long seconds = delay == nullptr ? 0 : std::strtol(delay, nullptr, 10);
    if (seconds <= 0) {
        return;
    }
    {
        const std::lock_guard lock(record_mutex);
        append_line_to_log("uniClose-delay handle=" + std::to_string(handle) +
                           " seconds=" + std::to_string(seconds));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

// The delay TAVROLINK_FAKE_WRITE_DELAY gives the process's write number `index`
// (from 0), in seconds.
[[maybe_unused]] long write_delay(int index) {
    const char* delays = std::getenv("TAVROLINK_FAKE_WRITE_DELAY");
    while (delays != nullptr && *delays != '\0') {
        char* end = nullptr;
        const long seconds = std::strtol(delays, &end, 10);
        if (index-- == 0) {
            return seconds;
        }
        delays = *end == ',' ? end + 1 : nullptr;
    }
    return 0;
}

[[maybe_unused]] void delay_write(std::int32_t handle) {
    static std::atomic<int> writes{0};
    const long seconds = write_delay(writes++);
    if (seconds <= 0) {
        return;
    }
    {
        const std::lock_guard lock(record_mutex);
        append_line_to_log("uniWrite-delay handle=" + std::to_string(handle) +
                           " seconds=" + std::to_string(seconds));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

}  // namespace

extern "C" {

std::int32_t TAVROLINK_CALL uniOpenUsb() {
    load_named_library();
    return record({.function = "uniOpenUsb"}, open_result);
}

#ifndef FAKE_DRIVER_WITHOUT_OPEN_COM
std::int32_t TAVROLINK_CALL uniOpenCom(const char* comName, std::int32_t baudrate) {
    return record({.function = "uniOpenCom", .com_name = comName, .baudrate = baudrate},
                  open_result);
}
#endif

#ifdef FAKE_DRIVER_WITH_OPEN_USB_DEVICE
// Our Linux library's opener of one chosen USB printer; the path is kept as com=.
std::int32_t TAVROLINK_CALL uniOpenUsbDevice(const char* path) {
    return record({.function = "uniOpenUsbDevice", .com_name = path}, open_result);
}
#endif

#ifndef FAKE_DRIVER_WITHOUT_WRITE
std::int32_t TAVROLINK_CALL uniWrite(std::int32_t handle, const char* bytes, std::int32_t count) {
    wait_while_held();
    wait_while_writes_held();
    delay_write(handle);
    return record({.function = "uniWrite",
                   .handle = handle,
                   .count = count,
                   .bytes = std::string(bytes, static_cast<std::size_t>(count))},
                  written_result(count));
}
#endif

std::int32_t TAVROLINK_CALL uniClose(std::int32_t handle) {
    wait_while_closes_held();
    delay_close(handle);
    return record({.function = "uniClose", .handle = handle}, 1);
}

void fakeDriverReset(std::int32_t open, std::int32_t write, std::int32_t returns_count) {
    const std::lock_guard lock(record_mutex);
    calls.clear();
    writes_held = false;
    writes_released.notify_all();
    closes_held = false;
    closes_released.notify_all();
    open_result = open;
    write_result = write;
    write_returns_count = returns_count != 0;
}

void fakeDriverHoldWrites(std::int32_t hold) {
    const std::lock_guard lock(record_mutex);
    writes_held = hold != 0;
    writes_released.notify_all();
}

void fakeDriverHoldCloses(std::int32_t hold) {
    const std::lock_guard lock(record_mutex);
    closes_held = hold != 0;
    closes_released.notify_all();
}

std::int32_t fakeDriverCallCount() {
    const std::lock_guard lock(record_mutex);
    return static_cast<std::int32_t>(calls.size());
}

std::int32_t fakeDriverCall(std::int32_t index, FakeDriverCall* out) {
    const std::lock_guard lock(record_mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= calls.size()) {
        return 0;
    }
    const RecordedCall& call = calls[static_cast<std::size_t>(index)];
    std::memset(out, 0, sizeof *out);
    std::strncpy(out->function, call.function.c_str(), sizeof out->function - 1);
    out->handle = call.handle;
    out->count = call.count;
    out->bytes = call.bytes.data();
    out->com_name = call.com_name.c_str();
    out->baudrate = call.baudrate;
    out->steady_ns = call.steady_ns;
    return 1;
}

}  // extern "C"
