// Printer: one connection to the printer through the driver library. Open it once
// (openUSB, open, openUSBDevice or openCom), send one byte block, then close it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "printing/driver_library.hpp"

// send or close called on a Printer that no opener has opened.
class PrinterNotOpenError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class Printer {
  public:
    // USB connection; writes the diagnostic line "Printer husb:  <handle>".
    void openUSB();
    // The same USB connection; writes "Printer husb <handle>".
    void open();
    // The USB printer at that device node, where the library can open one (our Linux
    // library); writes "Printer husb:  <handle>" as openUSB does.
    void openUSBDevice(const char* path);
    // Serial connection; writes "Printer COM <handle>".
    void openCom(const char* comName = "COM1", std::int32_t baudrate = 19200);

    // Writes the block followed by one zero byte, which the printer expects as part
    // of the write, and returns the library's result unchanged (non-zero: written).
    std::int32_t send(std::string_view data);

    // Pauses 100 ms so the printer takes in the last bytes, then releases the
    // connection.
    void close();

    // The driver's own words on what went wrong in this thread's latest call to it
    // through this Printer; empty when it went well or the driver cannot say.
    std::string driver_problem() const;

  private:
    // The open connection's handle; throws PrinterNotOpenError before any opener.
    std::int32_t open_handle() const;

    std::optional<DriverLibrary> poslib;
    // Whatever the opener returned. A failure value is kept and passed on like any
    // other: only the library knows which values mean failure.
    std::optional<std::int32_t> husb;
};
