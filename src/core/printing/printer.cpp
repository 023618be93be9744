/*
 * Each opener loads the driver library, stores the handle the library returns and prints it.
 * Sending and closing fetch that handle through open_handle, which insists on both a loaded
 * library and a stored result.
 */
#include "printing/printer.hpp"

#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "printing/diagnostics.hpp"

void Printer::openUSB() {
    poslib = DriverLibrary::beside_executable();
    husb = poslib->uniOpenUsb();
    // The text's own trailing blank and the writer's separator put two blanks before the handle.
    write_diagnostic_line("Printer husb: ", std::to_string(*husb));
}

void Printer::open() {
    poslib = DriverLibrary::beside_executable();
    husb = poslib->uniOpenUsb();
    write_diagnostic_line("Printer husb", std::to_string(*husb));
}

void Printer::openUSBDevice(const char* path) {
    poslib = DriverLibrary::beside_executable();
    husb = poslib->uniOpenUsbDevice(path);
    write_diagnostic_line("Printer husb: ", std::to_string(*husb));
}

void Printer::openCom(const char* comName, std::int32_t baudrate) {
    poslib = DriverLibrary::beside_executable();
    husb = poslib->uniOpenCom(comName, baudrate);
    write_diagnostic_line("Printer COM", std::to_string(*husb));
}

std::int32_t Printer::send(std::string_view data) {
    const std::int32_t handle = open_handle();
    // The count includes the closing zero byte and must fit the library's int32.
    if (data.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        // A block of 2147483647 bytes would fit by itself, but the zero byte would push the count
        // one past the int32 maximum.
        throw std::length_error("A block of " + std::to_string(data.size()) +
                                " bytes is too long for one write");
    }
    // Copied because a string_view need not have a zero byte after its last character.
    std::vector<char> buffer(data.begin(), data.end());
    buffer.push_back('\0');
    return poslib->uniWrite(handle, buffer.data(), static_cast<std::int32_t>(buffer.size()));
}

void Printer::close() {
    const std::int32_t handle = open_handle();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    poslib->uniClose(handle);
}

// Both are checked because an opener that throws after loading, for instance on a missing
// function, leaves the library set without a handle.
std::int32_t Printer::open_handle() const {
    if (!poslib || !husb) {
        throw PrinterNotOpenError(
            "The printer connection is not open: call openUSB, open or "
            "openCom before send and close");
    }
    return *husb;
}

std::string Printer::driver_problem() const {
    return poslib ? poslib->uniLastError().value_or("") : "";
}
