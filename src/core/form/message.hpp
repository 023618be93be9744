// A sentence a window shows, kept apart from the values in it so that it can be
// translated whole: "IP: '%1' is not an IPv4 address …" with the address as %1. The
// command line shows the English sentence; a window shows it through its translation
// point, the one function each front end supplies.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Marks a window text for the translators' catalogue (Qt's lupdate reads it as
// QT_TRANSLATE_NOOP); the text itself stays the English source.
#define TRANSLATABLE(context, text) text

// The one context of the window's texts in the catalogue.
inline constexpr const char* window_text_context = "WifiSettingTool";

// Gives the translation of an English source text of the window, or the source.
using Translate = std::function<std::string(const char* source)>;

// The English source as it is: the command line's, and a test's.
inline std::string untranslated(const char* source) {
    return source;
}

struct Message {
    // A TRANSLATABLE sentence with %1 ... %9 for the values, or "%1" for words that
    // come from elsewhere as they are (a driver's description).
    const char* source = "%1";
    std::vector<std::string> values;
};

// A value the user gave, as a message that is the command line's own shows it: in
// single quotes, so that a blank at its start or end shows ('192.168.1.100 ').
inline std::string in_quotes(const std::string& value) {
    return "'" + value + "'";
}

// Words from outside, shown as they are in every language.
inline Message verbatim(std::string text) {
    return {"%1", {std::move(text)}};
}

// `pattern` with %1 ... %9 replaced by the values, in one pass: a value that holds
// "%2" stays as it is.
std::string fill(const std::string& pattern, const std::vector<std::string>& values);

std::string english(const Message& message);
std::string shown(const Message& message, const Translate& translate);
