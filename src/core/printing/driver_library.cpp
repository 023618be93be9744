/*
 * Binds six driver functions by name when the object is built and keeps each as a typed pointer,
 * null where no spelling of the name was found. Calls to five of them pass through require, which
 * turns a null pointer into a DriverLibraryError at the moment of the call. uniLastError instead
 * treats its missing function as an ordinary answer, since a library may lack it.
 */
#include "printing/driver_library.hpp"

#include <algorithm>
#include <vector>

#include "printing/export_names.hpp"

namespace {

// The bytes of each function's arguments, which decorated names carry.
constexpr int open_usb_argument_bytes = 0;
// On a 32-bit stack the pointer and the integer take 4 bytes each: 4 + 4 = 8. A changed signature
// in driver_abi.hpp needs its number changed here too, or the decorated names no longer match.
constexpr int open_com_argument_bytes = 8;
constexpr int write_argument_bytes = 12;
constexpr int close_argument_bytes = 4;
constexpr int open_usb_device_argument_bytes = 4;
constexpr int last_error_argument_bytes = 8;

// Returns the first spelling that the library exports. The cast checks nothing: Function must
// match the export's real signature and calling convention.
template <typename Function>
Function find_typed(shared_library::Handle library, const char* name, int argument_bytes) {
    for (const std::string& exported : export_names(name, argument_bytes)) {
        if (const shared_library::Symbol symbol = shared_library::find(library, exported.c_str())) {
            return reinterpret_cast<Function>(symbol);
        }
    }
    return nullptr;
}

}  // namespace

DriverLibrary::DriverLibrary(const std::filesystem::path& path) : path_(path) {
    const shared_library::Handle library = shared_library::load(path);
    open_usb_ = find_typed<UniOpenUsbFunction>(library, "uniOpenUsb", open_usb_argument_bytes);
    open_com_ = find_typed<UniOpenComFunction>(library, "uniOpenCom", open_com_argument_bytes);
    write_ = find_typed<UniWriteFunction>(library, "uniWrite", write_argument_bytes);
    close_ = find_typed<UniCloseFunction>(library, "uniClose", close_argument_bytes);
    open_usb_device_ = find_typed<UniOpenUsbDeviceFunction>(library, "uniOpenUsbDevice",
                                                            open_usb_device_argument_bytes);
    last_error_ =
        find_typed<UniLastErrorFunction>(library, "uniLastError", last_error_argument_bytes);
}

DriverLibrary DriverLibrary::beside_executable() {
    return DriverLibrary(shared_library::executable_directory() / driver_library_file_name);
}

// Hands the pointer back unchanged when it is set, so callers can invoke the result directly.
// Otherwise the error lists each spelling tried, such as "uniOpenCom, _uniOpenCom@8,
// uniOpenCom@8".
template <typename Function>
Function DriverLibrary::require(Function function, const char* name, int argument_bytes) const {
    if (function == nullptr) {
        std::string tried;
        for (const std::string& exported : export_names(name, argument_bytes)) {
            tried += (tried.empty() ? "" : ", ") + exported;
        }
        throw DriverLibraryError("The driver library " + shared_library::display_name(path_) +
                                 " has no function " + name + " (looked for " + tried + ")");
    }
    return function;
}

std::int32_t DriverLibrary::uniOpenUsb() const {
    return require(open_usb_, "uniOpenUsb", open_usb_argument_bytes)();
}

std::int32_t DriverLibrary::uniOpenCom(const char* comName, std::int32_t baudrate) const {
    return require(open_com_, "uniOpenCom", open_com_argument_bytes)(comName, baudrate);
}

std::int32_t DriverLibrary::uniWrite(std::int32_t handle, const char* bytes,
                                     std::int32_t count) const {
    return require(write_, "uniWrite", write_argument_bytes)(handle, bytes, count);
}

std::int32_t DriverLibrary::uniClose(std::int32_t handle) const {
    return require(close_, "uniClose", close_argument_bytes)(handle);
}

std::int32_t DriverLibrary::uniOpenUsbDevice(const char* path) const {
    return require(open_usb_device_, "uniOpenUsbDevice", open_usb_device_argument_bytes)(path);
}

std::optional<std::string> DriverLibrary::uniLastError() const {
    if (last_error_ == nullptr) {
        return std::nullopt;
    }
    std::vector<char> buffer(256);
    std::int32_t length = last_error_(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    // The length leaves out the closing zero, so 255 still fits in 256 bytes, while 256 means the
    // text was cut. A length of 300 grows the buffer to 301 and asks again.
    if (length >= static_cast<std::int32_t>(buffer.size())) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        length = last_error_(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    }
    if (length <= 0) {
        return std::string();
    }
    // The second call's length is a fresh answer, so it is capped at what the buffer holds before
    // its closing zero.
    const auto copied = std::min(static_cast<std::size_t>(length), buffer.size() - 1);
    return std::string(buffer.data(), copied);
}
