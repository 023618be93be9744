// Our driver's rule for a serial port's name: any name either is refused or gives a
// path that names a device file, never one outside /dev/ that the name did not spell
// out itself.
#include "device_paths.hpp"
#include "fuzz_input.hpp"
#include "report.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::string path;
    try {
        path = tavrolink::serial_device_path(name);
    } catch (const tavrolink::DriverFailure& failure) {
        PROPERTY(std::string(failure.what()).size() > 0);
        return 0;
    }
    PROPERTY(!name.empty());
    PROPERTY(path.find("..") == std::string::npos);
    PROPERTY(!path.empty() && path.front() == '/');
    if (name.front() == '/') {
        PROPERTY(path == name);
    } else {
        PROPERTY(path.rfind("/dev/", 0) == 0);
    }
    return 0;
}
