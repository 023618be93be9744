// The printer driver library loaded at run time, with its functions typed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "printing/driver_abi.hpp"
#include "printing/shared_library.hpp"

class DriverLibraryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DriverLibrary {
  public:
    // Loads the library at this path. Functions it lacks are reported only when
    // they are called, so a library without a serial opener still serves USB.
    explicit DriverLibrary(const std::filesystem::path& path);

    // Tavrolink.dll from the program's own folder and from nowhere else: a library
    // taken from the working directory would run whatever code was left there.
    static DriverLibrary beside_executable();

    std::int32_t uniOpenUsb() const;
    std::int32_t uniOpenCom(const char* comName, std::int32_t baudrate) const;
    std::int32_t uniWrite(std::int32_t handle, const char* bytes, std::int32_t count) const;
    std::int32_t uniClose(std::int32_t handle) const;

    // Whether the library can open one particular USB printer (ours can, the
    // maker's cannot), and that opener.
    bool has_uniOpenUsbDevice() const { return open_usb_device_ != nullptr; }
    std::int32_t uniOpenUsbDevice(const char* path) const;

    // What the library says went wrong in this thread's latest call to it: empty
    // when it went well, nullopt when the library cannot say (the maker's cannot).
    std::optional<std::string> uniLastError() const;

  private:
    template <typename Function>
    Function require(Function function, const char* name, int argument_bytes) const;

    std::filesystem::path path_;
    UniOpenUsbFunction open_usb_;
    UniOpenComFunction open_com_;
    UniWriteFunction write_;
    UniCloseFunction close_;
    UniOpenUsbDeviceFunction open_usb_device_;
    UniLastErrorFunction last_error_;
};
