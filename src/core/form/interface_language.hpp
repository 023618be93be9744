// Which language the window speaks: Simplified Chinese where the user's interface
// language is Chinese in Simplified script, English everywhere else.
#pragma once

#include <string_view>

// A language tag as a system gives it: BCP 47 ("zh-Hans-CN"), a POSIX locale name
// ("zh_CN.UTF-8@pinyin") or a Windows locale name ("zh-SG"), in any case.
bool is_simplified_chinese(std::string_view tag);

// The catalogue's name for Simplified Chinese.
inline constexpr const char* simplified_chinese_catalogue = "wifi-setting-tool_zh_CN";
