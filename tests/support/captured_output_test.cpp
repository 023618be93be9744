// The captured output of the tests, written from several threads at once while it is
// read, as a send cycle left behind after its time-out writes beside the test.
#include "captured_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int writers = 4;
constexpr int lines_each = 2000;

std::string line(int writer, int number) {
    return "writer " + std::to_string(writer) + " line " + std::to_string(number) + "\n";
}

// Each writer's line numbers, in the order its lines appear in `text`; a line cut or
// mixed with another counts as none of them.
std::vector<std::vector<int>> lines_by_writer(const std::string& text) {
    std::vector<std::vector<int>> seen(writers);
    std::istringstream in(text);
    std::string read;
    while (std::getline(in, read)) {
        int writer = -1;
        int number = -1;
        if (std::sscanf(read.c_str(), "writer %d line %d", &writer, &number) == 2 && writer >= 0 &&
            writer < writers && read + "\n" == line(writer, number)) {
            seen[static_cast<std::size_t>(writer)].push_back(number);
        }
    }
    return seen;
}

TEST(CapturedOutputTest, LinesWrittenFromSeveralThreadsWhileReadAllArriveWholeAndInOrder) {
    std::string out;
    std::string err;
    {
        CapturedOutput output;
        std::vector<std::thread> threads;
        for (int writer = 0; writer < writers; ++writer) {
            threads.emplace_back([writer] {
                for (int number = 0; number < lines_each; ++number) {
                    // One insertion a line, as the diagnostic lines are written.
                    (number % 2 == 0 ? std::cout : std::cerr) << line(writer, number);
                }
            });
        }
        // Read meanwhile, as a test looks at what came while a thread still writes.
        std::size_t longest = 0;
        for (int look = 0; look < 200; ++look) {
            longest = std::max(longest, output.out().size() + output.err().size());
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        out = output.out();
        err = output.err();
        EXPECT_LE(longest, out.size() + err.size());
    }
    const auto on_out = lines_by_writer(out);
    const auto on_err = lines_by_writer(err);
    for (int writer = 0; writer < writers; ++writer) {
        std::vector<int> even;
        std::vector<int> odd;
        for (int number = 0; number < lines_each; ++number) {
            (number % 2 == 0 ? even : odd).push_back(number);
        }
        EXPECT_EQ(on_out[static_cast<std::size_t>(writer)], even) << "writer " << writer;
        EXPECT_EQ(on_err[static_cast<std::size_t>(writer)], odd) << "writer " << writer;
    }
}

// Once the capture ends, the streams write where they wrote before; a capture inside
// another gets only what came while it lived.
TEST(CapturedOutputTest, ACaptureEndsWhereItBeganAndNestsInAnother) {
    std::streambuf* const console_out = std::cout.rdbuf();
    std::streambuf* const console_err = std::cerr.rdbuf();
    {
        CapturedOutput outer;
        std::cout << "before ";
        {
            CapturedOutput inner;
            std::cout << "inside";
            std::cerr << "problem";
            EXPECT_EQ(inner.out(), "inside");
            EXPECT_EQ(inner.err(), "problem");
        }
        std::cout << "after";
        EXPECT_EQ(outer.out(), "before after");
        EXPECT_EQ(outer.err(), "");
    }
    EXPECT_EQ(std::cout.rdbuf(), console_out);
    EXPECT_EQ(std::cerr.rdbuf(), console_err);
}

}  // namespace
