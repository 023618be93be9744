// The window's Simplified Chinese texts, made at build time from the same Qt Linguist
// catalogue the Linux program compiles in (translations/*.ts).
#pragma once

#include <cstddef>

struct CatalogueEntry {
    const char* source;
    const char* translation;
};

extern const CatalogueEntry simplified_chinese_entries[];
extern const std::size_t simplified_chinese_entry_count;
