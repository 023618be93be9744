/*
 * Loads the driver library, keeps pointers to four of its functions, and forwards each call to the
 * matching one. The constructor does not check the pointers; require does so at call time, so a
 * library that lacks one function can still serve calls to the others. Results come back
 * unchanged.
 */
#include "driver_library.hpp"

namespace {

template <typename Function>
Function find_typed(shared_library::Handle library, const char* name) {
    // The cast takes the type on trust: Function must match the library's signature and calling
    // convention, or the call is undefined.
    return reinterpret_cast<Function>(shared_library::find(library, name));
}

}  // namespace

DriverLibrary::DriverLibrary(const std::filesystem::path& path) : path_(path) {
    // The handle is not kept, so nothing in this class can unload the library.
    const shared_library::Handle library = shared_library::load(path);
    open_usb_ = find_typed<UniOpenUsbFunction>(library, "uniOpenUsb");
    open_com_ = find_typed<UniOpenComFunction>(library, "uniOpenCom");
    write_ = find_typed<UniWriteFunction>(library, "uniWrite");
    close_ = find_typed<UniCloseFunction>(library, "uniClose");
}

DriverLibrary DriverLibrary::beside_executable() {
    return DriverLibrary(shared_library::executable_directory() / driver_library_file_name);
}

template <typename Function>
Function DriverLibrary::require(Function function, const char* name) const {
    if (function == nullptr) {
        throw DriverLibraryError("The driver library " + shared_library::display_name(path_) +
                                 " has no function " + name);
    }
    return function;
}

std::int32_t DriverLibrary::uniOpenUsb() const {
    return require(open_usb_, "uniOpenUsb")();
}

std::int32_t DriverLibrary::uniOpenCom(const char* comName, std::int32_t baudrate) const {
    return require(open_com_, "uniOpenCom")(comName, baudrate);
}

std::int32_t DriverLibrary::uniWrite(std::int32_t handle, const char* bytes,
                                     std::int32_t count) const {
    return require(write_, "uniWrite")(handle, bytes, count);
}

std::int32_t DriverLibrary::uniClose(std::int32_t handle) const {
    return require(close_, "uniClose")(handle);
}
