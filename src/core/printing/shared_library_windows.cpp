// Loading the driver library on Windows: LoadLibraryExW by full path, searching only
// the library's own folder (for its dependencies) and System32, never the working
// directory or PATH.
#include <windows.h>

#include <string>

#include "form/windows_text.hpp"
#include "printing/driver_library.hpp"
#include "printing/shared_library.hpp"

namespace shared_library {

std::string display_name(const std::filesystem::path& path) {
    return utf8_from_wide(path.wstring());
}

std::filesystem::path executable_directory() {
    // MAX_PATH is only the first guess at the buffer's size; a longer path is handled by the loop.
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            throw DriverLibraryError("Cannot find the program's own folder: " +
                                     system_message(GetLastError()));
        }
        // A path that does not fit is cut and the return equals the buffer's size, so only a
        // smaller length is a whole path. Otherwise the buffer doubles (260, 520, 1040 characters)
        // and the call is made again.
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

Handle load(const std::filesystem::path& path) {
    // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR needs a fully qualified path; with a relative one the load
    // fails.
    HMODULE library = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) {
        // Read first, since the calls that build the message may overwrite the thread's last
        // error.
        const DWORD error = GetLastError();
        throw DriverLibraryError("Cannot load the driver library " + display_name(path) + ": " +
                                 system_message(error));
    }
    return library;
}

Symbol find(Handle library, const char* name) {
    return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace shared_library
