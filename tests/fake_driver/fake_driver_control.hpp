// The recording test double of the driver library: what it keeps of each call, and
// the extra functions through which a test in the same process reads it.
#pragma once

#include <cstdint>

extern "C" {

struct FakeDriverCall {
    char function[32];
    std::int32_t handle;     // uniWrite, uniClose
    std::int32_t count;      // uniWrite
    const char* bytes;       // uniWrite: the `count` bytes received, owned by the library
    const char* com_name;    // uniOpenCom, owned by the library
    std::int32_t baudrate;   // uniOpenCom
    std::int64_t steady_ns;  // when the call arrived, on std::chrono::steady_clock
};

// Forgets all calls and sets what the openers and uniWrite return; with
// write_returns_count, uniWrite returns its count instead of write_result.
using FakeDriverResetFunction = void (*)(std::int32_t open_result, std::int32_t write_result,
                                         std::int32_t write_returns_count);
// While `hold` is non-zero, uniWrite does not return: a printer that stops answering.
using FakeDriverHoldWritesFunction = void (*)(std::int32_t hold);
// While `hold` is non-zero, uniClose does not return.
using FakeDriverHoldClosesFunction = void (*)(std::int32_t hold);
using FakeDriverCallCountFunction = std::int32_t (*)();
using FakeDriverCallFunction = std::int32_t (*)(std::int32_t index, FakeDriverCall* call);
}
