// A test that cannot run here for want of something the machine lacks (a kernel
// feature, a device): skipped on a developer's machine, but a failure under CI
// (CI=true), where the project's scripts install and load everything the tests need,
// so that a green run never hides a test that did not run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool running_under_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// In a test or its SetUp: ends it, as a skip or (under CI) as a failure.
#define SKIP_OR_FAIL_WITHOUT(prerequisite)                                            \
    do {                                                                              \
        if (running_under_ci()) {                                                     \
            FAIL() << "missing under CI, where the scripts should have provided it: " \
                   << prerequisite;                                                   \
        }                                                                             \
        GTEST_SKIP() << prerequisite;                                                 \
    } while (false)
