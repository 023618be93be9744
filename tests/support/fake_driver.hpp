// Test access to the recording driver library that sits beside the test program as
// Tavrolink.dll. Loading it again by the same path reaches the very instance that
// Printer loads, so the test sees the calls Printer made.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_driver_control.hpp"

struct DriverCall {
    std::string function;
    std::int32_t handle;
    std::int32_t count;
    std::string bytes;
    std::string com_name;
    std::int32_t baudrate;
    std::chrono::steady_clock::time_point time;
};

class FakeDriver {
  public:
    FakeDriver();

    // Forgets earlier calls; the openers will return open_result, uniWrite its count.
    void reset(std::int32_t open_result = 7);
    // Forgets earlier calls; uniWrite will return write_result.
    void reset_with_write_result(std::int32_t open_result, std::int32_t write_result);
    // While held, uniWrite does not return; reset() lets it go too.
    void hold_writes(bool held);
    // While held, uniClose does not return; reset() lets it go too.
    void hold_closes(bool held);

    std::vector<DriverCall> calls() const;
    std::vector<std::string> function_names() const;

  private:
    FakeDriverResetFunction reset_;
    FakeDriverHoldWritesFunction hold_writes_;
    FakeDriverHoldClosesFunction hold_closes_;
    FakeDriverCallCountFunction call_count_;
    FakeDriverCallFunction call_;
};
