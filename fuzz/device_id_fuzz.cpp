// A printer's IEEE 1284 device ID comes from its firmware: whatever it holds, the
// names taken from it are UTF-8 without control characters, trimmed.
#include "device_id.hpp"
#include "fuzz_input.hpp"
#include "utf8.hpp"
#include "wifi_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PrinterIdentity identity =
        parse_device_id(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string* name : {&identity.maker, &identity.model, &identity.serial_number}) {
        PROPERTY(is_valid_utf8(*name));
        PROPERTY(!has_control_characters(*name));
        PROPERTY(name->empty() || (name->front() != ' ' && name->back() != ' '));
        PROPERTY(name->find(';') == std::string::npos);
    }
    return 0;
}
