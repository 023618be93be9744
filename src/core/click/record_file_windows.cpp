#include <windows.h>

#include "click/record_file.hpp"
#include "form/windows_text.hpp"

namespace {

std::string system_message(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 ? std::wstring(buffer, length) : L"";
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : utf8_from_wide(text);
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

RecordFile::RecordFile(const std::string& path, Mode mode) {
    const std::wstring name = wide_from_utf8(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error_ = "it is a folder";
        return;
    }
    // Appending only: every write goes to the end, whoever else writes to the file.
    const HANDLE file = CreateFileW(
        name.c_str(), mode == Mode::replace ? GENERIC_WRITE : FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        mode == Mode::replace ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = system_message(GetLastError());
        return;
    }
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        error_ = type == FILE_TYPE_PIPE ? "it is a pipe, not a file" : "it is a device, not a file";
        CloseHandle(file);
        return;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    handle = reinterpret_cast<std::intptr_t>(file);
    was_empty_ = size.QuadPart == 0;
}

RecordFile::~RecordFile() {
    if (handle != -1) {
        CloseHandle(handle_of(handle));
    }
}

std::string RecordFile::write(std::string_view bytes) {
    if (handle == -1) {
        return error_;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle_of(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr)) {
            return system_message(GetLastError());
        }
        bytes.remove_prefix(written);
    }
    return {};
}
