// A block whose write count (its length plus the zero byte) would not fit the
// driver's 32-bit count is refused before anything is written. The block is address
// space that is never touched, so the test needs no 2 GiB of memory.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "fake_driver.hpp"
#include "printing/printer.hpp"

namespace {

TEST(PrinterBlockSize, BlockTooLongForTheDriverCountIsRefused) {
    constexpr std::size_t size = std::numeric_limits<std::int32_t>::max();
    void* const block =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    FakeDriver driver;
    driver.reset();
    Printer printer;
    printer.openUSB();
    try {
        printer.send(std::string_view(static_cast<const char*>(block), size));
        ADD_FAILURE() << "a block of " << size << " bytes was sent";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "A block of 2147483647 bytes is too long for one write");
    }
    EXPECT_EQ(driver.function_names(), std::vector<std::string>{"uniOpenUsb"});
    munmap(block, size);
}

}  // namespace
