#!/usr/bin/env python3
"""Prints the strings of a Windows version resource (VS_VERSIONINFO, as
`wrestool -x --raw --type=16` extracts it), one "key<TAB>value" a line, an empty value
as nothing after the tab. Read block by block, so that an empty or short value is
seen as it is, not as the key that follows it.

usage: version_strings.py RESOURCE_FILE"""
import struct
import sys


def align(offset):
    return (offset + 3) & ~3


def block(data, offset):
    """One block: its key, type, value bytes, children, and the offset after it."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    if length < 6 or end > len(data):
        sys.exit(f"version_strings: a block of length {length} at {offset} runs past the end")
    key_start = offset + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            sys.exit(f"version_strings: a key at {key_start} has no end")
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    # Text values count 16-bit characters, binary ones bytes.
    value_end = min(value_start + value_length * (2 if kind == 1 else 1), end)
    value = data[value_start:value_end]
    children = []
    child = align(value_end)
    while child < end:
        children.append(block(data, child)[0])
        child = align(child + struct.unpack_from("<H", data, child)[0])
    return (key, kind, value, children), end


def main():
    data = open(sys.argv[1], "rb").read()
    (key, _, _, children), _ = block(data, 0)
    if key != "VS_VERSION_INFO":
        sys.exit(f"version_strings: no VS_VERSION_INFO but {key!r}")
    for name, _, _, tables in children:
        if name != "StringFileInfo":
            continue
        for _, _, _, strings in tables:
            for string_key, _, value, _ in strings:
                text = value.decode("utf-16-le").split("\0", 1)[0]
                print(f"{string_key}\t{text}")


main()
