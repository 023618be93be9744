// The file a record is written to: opened once, before anything is sent, and written
// one whole line per write with appending, so that two runs recording into one file
// side by side never mix their lines. Each write holds the file's lock (flock,
// LockFileEx) from the look at its size to the end of the write, so that of two runs
// starting on a new file only one writes the header. Only a regular file is taken: a
// folder, a pipe or a device is refused, as is a file that cannot be written.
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
    // Writes `bytes` at the end, after `header` when the file has nothing in it (new,
    // empty or replaced); empty, or why not. What a failed write left of its bytes (a
    // full disk takes part of them) is cut off again on Linux, so that the file holds
    // no half line; a handle opened for appending only cannot do that on Windows.
    std::string append(std::string_view bytes, std::string_view header);

  private:
    // A file descriptor or a Windows handle; -1 when not open.
    std::intptr_t handle = -1;
    std::string error_;
};
