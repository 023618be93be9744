#include "devices/device_id.hpp"

#include <algorithm>
#include <cctype>

#include "form/utf8.hpp"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool same_key(std::string_view key, std::string_view wanted) {
    return key.size() == wanted.size() &&
           std::equal(key.begin(), key.end(), wanted.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

// Fit to show: no control characters, and UTF-8 whatever the printer used.
std::string readable(std::string_view raw) {
    std::string text;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            text += c;
        }
    }
    if (is_valid_utf8(text)) {
        // Without the C1 controls.
        std::string shown;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (is_c1_control_at(text, i)) {
                ++i;
            } else {
                shown += text[i];
            }
        }
        return shown;
    }
    std::string latin1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            latin1 += c;
        } else if (byte < 0xA0) {
            // The C1 controls have no letter to show.
        } else {
            latin1 += static_cast<char>(0xC0 | (byte >> 6));
            latin1 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return latin1;
}

}  // namespace

std::string printer_text(std::string_view raw) {
    return std::string(trimmed(readable(raw)));
}

PrinterIdentity parse_device_id(std::string_view id) {
    PrinterIdentity identity;
    bool have_maker = false;
    bool have_model = false;
    bool have_serial_number = false;
    while (!id.empty()) {
        const std::size_t end = std::min(id.find(';'), id.size());
        const std::string_view field = id.substr(0, end);
        id.remove_prefix(std::min(end + 1, id.size()));
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmed(field.substr(0, colon));
        const std::string value = printer_text(field.substr(colon + 1));
        if (!have_maker && (same_key(key, "MFG") || same_key(key, "MANUFACTURER"))) {
            identity.maker = value;
            have_maker = true;
        } else if (!have_model && (same_key(key, "MDL") || same_key(key, "MODEL"))) {
            identity.model = value;
            have_model = true;
        } else if (!have_serial_number && (same_key(key, "SN") || same_key(key, "SERN") ||
                                           same_key(key, "SERIALNUMBER"))) {
            identity.serial_number = value;
            have_serial_number = true;
        }
    }
    return identity;
}

std::string device_id_from_reply(std::string_view reply) {
    if (reply.size() < 2) {
        return {};
    }
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(reply[index]); };
    std::size_t length = byte(0) << 8 | byte(1);
    if (length < 2 || length > reply.size()) {
        length = byte(1) << 8 | byte(0);
    }
    if (length < 2 || length > reply.size()) {
        // A printer that gives a wrong length still gives the ID it has.
        length = reply.size();
    }
    return std::string(reply.substr(2, length - 2));
}
