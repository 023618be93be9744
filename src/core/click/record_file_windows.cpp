/*
 * Holds one handle from construction to destruction, and each append locks, measures, writes and
 * unlocks through it. A failed open leaves its reason in error_ and the handle at -1. append then
 * gives back that reason and writes nothing.
 */
#include <windows.h>

#include "click/record_file.hpp"
#include "form/windows_text.hpp"

namespace {

// The system's words, without the full stop they end with: the message goes on after them.
std::string error_words(DWORD error) {
    std::string words = system_message(error);
    if (!words.empty() && words.back() == '.') {
        words.pop_back();
    }
    return words;
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

RecordFile::RecordFile(const std::string& path, Mode mode) {
    const std::wstring name = wide_from_utf8(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES, which has all bits set, the folder bit too, so
    // it is ruled out before that bit counts.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error_ = "it is a folder";
        return;
    }
    // Appending only: every write goes to the end, whoever else writes to the file.
    // Reading too, which LockFileEx asks for.
    const HANDLE file = CreateFileW(
        name.c_str(), GENERIC_READ | (mode == Mode::replace ? GENERIC_WRITE : FILE_APPEND_DATA),
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        mode == Mode::replace ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = error_words(GetLastError());
        return;
    }
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        error_ = type == FILE_TYPE_PIPE ? "it is a pipe, not a file" : "it is a device, not a file";
        CloseHandle(file);
        return;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
}

RecordFile::~RecordFile() {
    if (handle != -1) {
        CloseHandle(handle_of(handle));
    }
}

std::string RecordFile::append(std::string_view bytes, std::string_view header) {
    if (handle == -1) {
        return error_;
    }
    const HANDLE file = handle_of(handle);
    // The zeroed offset and the two MAXDWORD length halves make every run lock the same range, and
    // the call waits while another holds it.
    OVERLAPPED whole{};
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
    LARGE_INTEGER before{};
    std::string text;
    // Read under the lock: a run that waited finds the other's header here and adds only its own
    // lines.
    if (GetFileSizeEx(file, &before) && before.QuadPart == 0) {
        text = header;
    }
    text += bytes;
    std::string_view rest = text;
    std::string error;
    while (!rest.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
            error = error_words(GetLastError());
            break;
        }
        rest.remove_prefix(written);
    }
    // A failed write breaks out to here as well, so a lock that was taken is given back either
    // way.
    if (locked) {
        UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    }
    return error;
}
