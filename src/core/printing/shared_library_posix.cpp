// Loading the driver library on Linux: dlopen by full path.
#include <dlfcn.h>

#include "printing/driver_library.hpp"
#include "printing/shared_library.hpp"

namespace shared_library {

std::string display_name(const std::filesystem::path& path) {
    return path.string();
}

std::filesystem::path executable_directory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw DriverLibraryError("Cannot find the program's own folder: /proc/self/exe: " +
                                 error.message());
    }
    return self.parent_path();
}

Handle load(const std::filesystem::path& path) {
    // A path with a slash in it is opened as it stands: dlopen searches nothing.
    Handle library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw DriverLibraryError("Cannot load the driver library " + display_name(path) + ": " +
                                 (reason != nullptr ? reason : "unknown error"));
    }
    return library;
}

Symbol find(Handle library, const char* name) {
    return reinterpret_cast<Symbol>(dlsym(library, name));
}

}  // namespace shared_library
