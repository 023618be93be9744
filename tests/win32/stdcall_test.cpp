// Calls each driver function many times through the program's typed function
// pointers and checks results, arguments and this caller's stack pointer. A caller
// that used another convention than the library's stdcall would move the stack
// pointer by the size of the arguments with every call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "fake_driver.hpp"
#include "printing/driver_library.hpp"
#include "printing/shared_library.hpp"

#define READ_STACK_POINTER(into) asm volatile("movl %%esp, %0" : "=r"(into))

namespace {

TEST(StdcallTest, ManyCallsKeepResultsArgumentsAndStack) {
    FakeDriver fake;
    fake.reset(7);
    const DriverLibrary library(shared_library::executable_directory() / driver_library_file_name);
    // A crash from here on comes from the calls (expect_failure.cmake reads this line).
    std::printf("Calling the library through the program's typed pointers\n");
    std::fflush(stdout);
    constexpr int rounds = 500;
    int wrong_results = 0;
    volatile std::uint32_t canary = 0x5eed5eed;
    std::uintptr_t before = 0;
    std::uintptr_t after = 0;
    READ_STACK_POINTER(before);
    for (int round = 0; round < rounds; ++round) {
        wrong_results += library.uniOpenUsb() != 7;
        wrong_results += library.uniOpenCom("COM3", 9600 + round) != 7;
        wrong_results += library.uniWrite(round, "abcdef", 6) != 6;
        wrong_results += library.uniClose(round) != 1;
    }
    READ_STACK_POINTER(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(canary, 0x5eed5eedu);
    EXPECT_EQ(wrong_results, 0);

    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 4u * rounds);
    for (int round = 0; round < rounds; ++round) {
        const auto* call = &calls[4 * static_cast<std::size_t>(round)];
        ASSERT_EQ(call[1].com_name, "COM3");
        ASSERT_EQ(call[1].baudrate, 9600 + round);
        ASSERT_EQ(call[2].handle, round);
        ASSERT_EQ(call[2].count, 6);
        ASSERT_EQ(call[2].bytes, "abcdef");
        ASSERT_EQ(call[3].handle, round);
    }
}

}  // namespace
