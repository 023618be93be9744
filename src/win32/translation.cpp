/*
 * Picks the language of the window's texts from the user's Windows UI language, then looks each
 * text up in the catalogue by its English source, which is itself the answer when nothing matches.
 */
#include "translation.hpp"

#include <cstring>

#include "catalogue.hpp"
#include "form/interface_language.hpp"
#include "form/windows_text.hpp"

namespace {

bool wants_simplified_chinese() {
    // Asked once, at the first text, so all texts of one run share a language.
    static const bool wanted = is_simplified_chinese(language_tag_of(GetUserDefaultUILanguage()));
    return wanted;
}

}  // namespace

std::string language_tag_of(LANGID language) {
    if (PRIMARYLANGID(language) != LANG_CHINESE) {
        return {};
    }
    // These two carry a script but no region, so they are compared whole: 0x7C04 has sublanguage
    // 0x1F, which the switch below would turn into plain "zh".
    switch (language) {
        case 0x0004:
            return "zh-Hans";
        case 0x7C04:
            return "zh-Hant";
        default:
            break;
    }
    switch (SUBLANGID(language)) {
        case SUBLANG_CHINESE_SIMPLIFIED:
            return "zh-CN";
        case SUBLANG_CHINESE_SINGAPORE:
            return "zh-SG";
        case SUBLANG_CHINESE_TRADITIONAL:
            return "zh-TW";
        case SUBLANG_CHINESE_HONGKONG:
            return "zh-HK";
        case SUBLANG_CHINESE_MACAU:
            return "zh-MO";
        default:
            return "zh";
    }
}

std::string translate_window_text(const char* source) {
    if (wants_simplified_chinese()) {
        for (std::size_t i = 0; i < simplified_chinese_entry_count; ++i) {
            if (std::strcmp(simplified_chinese_entries[i].source, source) == 0) {
                return simplified_chinese_entries[i].translation;
            }
        }
    }
    return source;
}

std::wstring translated(const char* source) {
    return wide_from_utf8(translate_window_text(source));
}
