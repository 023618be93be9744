// A printer's IEEE 1284 device ID comes from its firmware, as the ID itself (the
// kernel's printer driver hands it on) or as a reply with a length in front: whatever
// it holds, the names taken from it are UTF-8 without control characters, trimmed.
#include "devices/device_id.hpp"
#include "form/utf8.hpp"
#include "form/wifi_settings.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string from_reply = device_id_from_reply(input);
    PROPERTY(from_reply.size() + 2 <= size || from_reply.empty());
    for (const std::string_view id : {input, std::string_view(from_reply)}) {
        const PrinterIdentity identity = parse_device_id(id);
        for (const std::string* name :
             {&identity.maker, &identity.model, &identity.serial_number}) {
            PROPERTY(is_valid_utf8(*name));
            PROPERTY(!has_control_characters(*name));
            PROPERTY(name->empty() || (name->front() != ' ' && name->back() != ' '));
            PROPERTY(name->find(';') == std::string::npos);
        }
    }
    return 0;
}
