// The few operating-system calls behind DriverLibrary, one implementation file per
// platform (shared_library_posix.cpp, shared_library_windows.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace shared_library {

using Handle = void*;
// Any exported function; callers cast it to its real type.
using Symbol = void (*)();

// The path as UTF-8 text, for messages.
std::string display_name(const std::filesystem::path& path);

// The folder that holds the running program's own file, links resolved.
std::filesystem::path executable_directory();

// Loads the library at exactly this path (no search path is consulted) and never
// unloads it. Throws DriverLibraryError naming the path and the system's reason.
Handle load(const std::filesystem::path& path);

// The exported function of that name, or nullptr when there is none.
Symbol find(Handle library, const char* name);

}  // namespace shared_library
