#include "form/interface_language.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

bool is_simplified_chinese(std::string_view tag) {
    // Without the encoding and modifier of a POSIX name, split at "-" or "_".
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::vector<std::string> parts(1);
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (parts.size() < 2 || parts[0] != "zh") {
        return false;
    }
    // The script decides where it is given; else the region: China and Singapore
    // write Simplified, Taiwan, Hong Kong and Macau Traditional.
    if (parts[1] == "hans") {
        return true;
    }
    if (parts[1] == "hant") {
        return false;
    }
    return parts[1] == "cn" || parts[1] == "sg";
}
