#include "printer_status.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PrinterStatusTest, StatusByteNamesWhatIsWrong) {
    // Online and no error: select 0x10, not-error 0x08.
    constexpr int ready = 0x18;
    struct Case {
        int status;
        std::optional<std::string> problem;
    };
    for (const Case& c : {
             Case{ready, std::nullopt},
             Case{ready | 0x80 | 0x40, std::nullopt},  // busy and acknowledge say nothing
             Case{ready | 0x20, "the printer is out of paper"},
             Case{0x20, "the printer is out of paper"},  // paper first: it also errs
             Case{0x08, "the printer is offline"},
             Case{0x10, "the printer reports an error"},
         }) {
        EXPECT_EQ(tavrolink::printer_status_problem(c.status), c.problem) << c.status;
    }
}

}  // namespace
