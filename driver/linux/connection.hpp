// One open printer, whichever way it is reached: a device file (NodeConnection) or
// a USB printer interface claimed through libusb (UsbConnection).
//
// A write fails only when the printer has taken no byte for 5 s; each byte it takes
// starts the 5 s again, so a slow printer that keeps taking bytes is never cut off.
#pragma once

#include <cstddef>
#include <string>

namespace tavrolink {

class Connection {
  public:
    Connection() = default;
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Writes every byte and returns once the printer has taken them; throws
    // DriverFailure saying why not.
    virtual void write_all(const char* bytes, std::size_t count) = 0;

    // Waits for a write in progress on another thread to end, then lets the printer
    // go. Throws DriverFailure, with the printer let go all the same, when what was
    // written may not have left.
    virtual void finish() = 0;

    // Where the printer is, as messages name it.
    virtual const std::string& path() const = 0;
};

}  // namespace tavrolink
