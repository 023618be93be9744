// A moment as the operator reads it on the wall clock: "HH:MM:SS", local time.
#pragma once

#include <chrono>
#include <string>

// Front ends format on their UI thread only, and the command line has one thread,
// so localtime's shared buffer is safe.
std::string clock_time(std::chrono::system_clock::time_point moment);
