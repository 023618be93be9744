/*
 * Puts values into numbered sentences. Translation comes before filling, so the translate callback
 * gets the source with its placeholders and never the values.
 */
#include "form/message.hpp"

std::string fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder without a value stays as written: with one value, "%2" is kept.
            if (index < values.size()) {
                text += values[index];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

std::string english(const Message& message) {
    return fill(message.source, message.values);
}

std::string shown(const Message& message, const Translate& translate) {
    return fill(translate(message.source), message.values);
}
