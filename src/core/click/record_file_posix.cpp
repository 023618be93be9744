#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "click/record_file.hpp"

namespace {

// What a path that is not a regular file is, in words.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) {
        return "it is a pipe, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    return "it is not a regular file";
}

}  // namespace

RecordFile::RecordFile(const std::string& path, Mode mode) {
    // A pipe is refused before it is opened: opening it would wait for a reader.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error_ = kind_of(before.st_mode);
        return;
    }
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                      (mode == Mode::replace ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        error_ = errno == EISDIR ? "it is a folder" : std::strerror(errno);
        return;
    }
    // What was opened is what is written to, whatever the path names meanwhile.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error_ = kind_of(opened.st_mode);
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    handle = fd;
}

RecordFile::~RecordFile() {
    if (handle >= 0) {
        ::close(static_cast<int>(handle));
    }
}

std::string RecordFile::append(std::string_view bytes, std::string_view header) {
    if (handle < 0) {
        return error_;
    }
    const int fd = static_cast<int>(handle);
    // Released with the descriptor's lock below; a file system without locks still
    // takes the write.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat before {};
    std::string text;
    if (::fstat(fd, &before) == 0 && before.st_size == 0) {
        text = header;
    }
    text += bytes;
    std::string_view rest = text;
    std::string error;
    // One write for the whole text; a regular file takes it whole, and the rest of an
    // interrupted one follows.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!error.empty() && rest.size() != text.size()) {
        // Every writer holds the lock, so the end is still where this write began;
        // where it cannot be cut, the error said already covers the line.
        if (::ftruncate(fd, before.st_size) != 0) {
            error += " (and part of the line stays in the file)";
        }
    }
    ::flock(fd, LOCK_UN);
    return error;
}
