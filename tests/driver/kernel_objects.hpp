// Real kernel objects for the driver tests: a pseudo-terminal pair, a FIFO, and a
// capture of the process's standard error (file descriptor 2).
#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

// A pty pair: the library opens the slave side by name, the test reads the master.
class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slave_path() const { return slave_path_; }
    int slave() const { return slave_; }
    int master() const { return master_; }
    // Reads until `count` bytes came or `wait` passed; returns what came.
    std::string read(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The same on another thread, so that the peer reads while the library writes.
    std::future<std::string> read_meanwhile(std::size_t count);
    // The peer goes away: a later write to the slave side fails.
    void hang_up();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

// A fresh folder under the temporary directory, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Everything written to file descriptor 2 while this lives.
class CapturedStderr {
  public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    std::string text() const;

  private:
    int saved_ = -1;
    int file_ = -1;
};

// Reads until `count` bytes came from fd or `wait` passed.
std::string read_from(int fd, std::size_t count, std::chrono::milliseconds wait);
std::future<std::string> read_meanwhile(int fd, std::size_t count);
