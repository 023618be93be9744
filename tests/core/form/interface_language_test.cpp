/*
 * Checks which locale names and language tags is_simplified_chinese accepts: the script Hans or
 * the regions CN and SG are enough, an explicit Hant outweighs CN, and a bare zh is refused.
 */
#include "form/interface_language.hpp"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceLanguageTest, SimplifiedChineseByScriptOrRegion) {
    for (const char* tag : {"zh_CN", "zh_CN.UTF-8", "zh_CN.GB18030@pinyin", "zh-CN", "zh-SG",
                            "zh_SG.UTF-8", "zh-Hans", "zh-Hans-CN", "zh-Hans-HK", "ZH_cn"}) {
        EXPECT_TRUE(is_simplified_chinese(tag)) << tag;
    }
    for (const char* tag : {"zh_TW.UTF-8", "zh-HK", "zh-MO", "zh-Hant", "zh-Hant-CN", "zh", "en_US",
                            "C", "POSIX", "", "de-CH", "zha-CN"}) {
        EXPECT_FALSE(is_simplified_chinese(tag)) << tag;
    }
}

}  // namespace
