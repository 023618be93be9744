#!/usr/bin/env python3
"""Turns the window's Qt Linguist catalogue (.ts) into a C++ table for the Windows
program, which has no Qt: every finished translation of the window's context.

usage: catalogue_table.py CATALOGUE.ts OUTPUT.cpp
"""
import sys
import xml.etree.ElementTree as ET


def literal(text):
    """A C++ string literal of the text's UTF-8 bytes; octal escapes end by
    themselves, so no following character is read as part of one."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\' or byte < 0x20 or byte >= 0x7F:
            out.append("\\%03o" % byte)
        else:
            out.append(char)
    return '"' + "".join(out) + '"'


def main():
    catalogue, output = sys.argv[1], sys.argv[2]
    entries = []
    for context in ET.parse(catalogue).getroot().iter("context"):
        if context.findtext("name") != "WifiSettingTool":
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            entries.append((message.findtext("source"), translation.text or ""))
    lines = [
        "// Made from " + catalogue.rsplit("/", 1)[-1] + " by catalogue_table.py; not edited by hand.",
        '#include "catalogue.hpp"',
        "",
        "const CatalogueEntry simplified_chinese_entries[] = {",
    ]
    lines += ["    {%s, %s}," % (literal(source), literal(text)) for source, text in entries]
    lines += ["};", "const std::size_t simplified_chinese_entry_count = %d;" % len(entries), ""]
    with open(output, "w", encoding="ascii") as file:
        file.write("\n".join(lines))


main()
