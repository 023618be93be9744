// A file with a USB printer node's write semantics, served by FUSE in this process:
// a write is taken at once, and the node reports POLLOUT again only when the test
// says that the printer has taken the data (the kernel's printer-class driver
// reports a finished transfer the same way). This machine's kernel has no USB, so
// this is how a test gets such a node.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class PrinterNode {
  public:
    // Mounts the file system; available() says whether that worked, and why not.
    PrinterNode();
    ~PrinterNode();
    PrinterNode(const PrinterNode&) = delete;
    PrinterNode& operator=(const PrinterNode&) = delete;

    bool available() const;
    const std::string& why_unavailable() const;

    // The node to open for writing.
    std::filesystem::path path() const;
    // Everything written so far.
    std::string received() const;
    // The printer has taken what was written: POLLOUT again.
    void take_data();

    struct State;

  private:
    std::unique_ptr<State> state_;
};
