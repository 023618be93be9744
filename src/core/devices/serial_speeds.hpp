// Serial speeds in bit/s: the standard rates a serial port can be set to, which the
// command line accepts, and the few a printer's port usually runs at, which the
// window offers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::array<std::int32_t, 30> standard_serial_speeds{
    50,     75,     110,     134,     150,     200,     300,     600,     1200,    1800,
    2400,   4800,   9600,    19200,   38400,   57600,   115200,  230400,  460800,  500000,
    576000, 921600, 1000000, 1152000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000};

inline constexpr std::array<std::int32_t, 5> serial_speeds{9600, 19200, 38400, 57600, 115200};
inline constexpr std::int32_t default_serial_speed = 19200;

bool is_standard_serial_speed(std::int32_t speed);
// "50, 75, …, 4000000": the standard speeds for a message.
std::string standard_serial_speed_list();
