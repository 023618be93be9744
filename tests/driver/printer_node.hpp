// Files with a device's semantics, served by FUSE: these machines' kernels have no USB,
// so this is how a test gets a printer node or a serial adapter whose transfers it
// decides. The server is a process of its own (printer_node_server.cpp), which ends
// with the test's process however that ends: a file the code under test leaves open
// is then answered or fails, and never holds the test's process in the kernel at its
// exit, as a server inside that process did. When the node goes, the test fails if
// a file is still open on it: the library must close what it opened.
//
// lp0 behaves as a node of the kernel's USB printer-class driver (usblp): a
// non-blocking write is taken at once and its transfer runs until the test ends it
// (POLLOUT again then, whether it went through or not: such a writer is never told);
// a blocking write first waits for the transfer in flight, then returns only when its
// own has ended: its count, EIO for a transfer that ended with an error, ENODEV once
// unplugged, EINTR when a signal interrupts it (the transfer runs on). LPGETSTATUS
// answers the status byte the test sets. Once unplugged, poll says POLLHUP (with
// POLLOUT: the transfers have ended) and every call fails with ENODEV.
//
// ttyUSB0 behaves as a USB serial adapter: a terminal (TCGETS and TCSETS keep what
// they are given) with the kernel's output queue (TIOCOUTQ), the adapter's own buffer
// behind it, which only tcdrain (TCSBRK) waits for, and a line the test moves or stops.
// Hung up, every call fails with EIO and poll says POLLHUP.
//
// FUSE hands a device's ioctl over without its data (their numbers say no size), so
// the node reads and writes the caller's memory itself, as the kernel would.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

class PrinterNode {
  public:
    // Starts the server and mounts the file system; available() says whether that
    // worked, and why not.
    PrinterNode();
    // Fails the test when a file is still open on the nodes; ends the server.
    ~PrinterNode();
    PrinterNode(const PrinterNode&) = delete;
    PrinterNode& operator=(const PrinterNode&) = delete;

    bool available() const;
    const std::string& why_unavailable() const;

    // The USB printer node.
    std::filesystem::path path() const;
    // Everything written so far, transfers that have not ended included.
    std::string received() const;
    // How transfers end: held until the test says, taken by the printer, or ended
    // with an error. The one in flight ends so at once, and so does each later one.
    enum class Transfers { held, taken, failed };
    void end_transfers(Transfers how);
    // The printer has taken what was written: end_transfers(Transfers::taken).
    void take_data();
    void unplug();
    // What LPGETSTATUS answers; 0x18 (selected, no error) at first.
    void set_status(int status);

    // The serial adapter.
    std::filesystem::path serial_path() const;
    // moving: bytes go out on the line as they come; stopped: they stay in the
    // kernel's queue; stuck_in_adapter: they leave the queue but not the adapter.
    enum class Line { moving, stopped, stuck_in_adapter };
    void set_line(Line line);
    void hang_up();
    // What went out on the line.
    std::string sent() const;
    // Bytes not yet out on the line when the port's settings last changed.
    std::size_t unsent_at_last_settings_change() const;
    // When the last byte went out on the line.
    std::chrono::steady_clock::time_point last_sent_at() const;

    // Files open on either node: opened and not yet released (a release reaches the
    // server shortly after the close).
    int open_files() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};
