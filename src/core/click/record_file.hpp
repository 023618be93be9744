// The file a record is written to: opened once, before anything is sent, and written
// one whole line per write with appending, so that two runs recording into one file
// side by side never mix their lines. Only a regular file is taken: a folder, a pipe
// or a device is refused, as is a file that cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class RecordFile {
  public:
    enum class Mode { append, replace };

    // Opens `path` (UTF-8); error() says why when it could not.
    RecordFile(const std::string& path, Mode mode);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool is_open() const { return error_.empty(); }
    // Why the file cannot be written, for the operator; empty when it is open.
    const std::string& error() const { return error_; }
    // The file had nothing in it when it was opened (new, empty or replaced): the
    // header line goes first.
    bool was_empty() const { return was_empty_; }
    // Writes `bytes` at the end in one write; empty, or why not.
    std::string write(std::string_view bytes);

  private:
    // A file descriptor or a Windows handle; -1 when not open.
    std::intptr_t handle = -1;
    std::string error_;
    bool was_empty_ = false;
};
