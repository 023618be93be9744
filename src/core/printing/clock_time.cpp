/*
 * Cuts the moment to whole seconds and formats it in the C library's local time zone.
 */
#include "printing/clock_time.hpp"

#include <ctime>

std::string clock_time(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&seconds));
    return text;
}
