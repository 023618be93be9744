/*
 * Looks speeds up in the header's table by linear search and joins them for messages, in table
 * order with ", " between them.
 */
#include "devices/serial_speeds.hpp"

#include <algorithm>

bool is_standard_serial_speed(std::int32_t speed) {
    return std::find(standard_serial_speeds.begin(), standard_serial_speeds.end(), speed) !=
           standard_serial_speeds.end();
}

std::string standard_serial_speed_list() {
    std::string list;
    for (const std::int32_t speed : standard_serial_speeds) {
        list += (list.empty() ? "" : ", ") + std::to_string(speed);
    }
    return list;
}
