#!/usr/bin/env python3
"""The window's catalogue is complete and keeps every placeholder: lupdate reads the
sources afresh, and every text it finds has a finished translation in the committed
catalogue, with the same %1 ... %9 as its source; nothing in the catalogue is left
over from texts that are gone.

usage: catalogue_test.py LUPDATE SOURCE_DIR CATALOGUE.ts
"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(context.findtext("name"), message.findtext("source"))] = (
                translation.text or "", translation.get("type"))
    return found


def placeholders(text):
    return sorted(re.findall(r"%[1-9]", text))


def main():
    lupdate, sources, catalogue = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        fresh = folder + "/fresh.ts"
        subprocess.run([lupdate, "-silent", "-tr-function-alias", "QT_TRANSLATE_NOOP+=TRANSLATABLE",
                        "-locations", "none", sources, "-ts", fresh], check=True)
        wanted = messages(fresh)
    have = messages(catalogue)
    problems = []
    for key in wanted:
        if key not in have:
            problems.append("missing: %r" % (key,))
            continue
        text, kind = have[key]
        if kind is not None or not text:
            problems.append("not finished (%s): %r" % (kind, key[1]))
        elif placeholders(text) != placeholders(key[1]):
            problems.append("placeholders %s instead of %s: %r" % (
                placeholders(text), placeholders(key[1]), key[1]))
    for key in have:
        if key not in wanted:
            problems.append("no longer in the sources: %r" % (key[1],))
    if len(wanted) < 40:
        problems.append("lupdate found only %d texts: are the sources marked?" % len(wanted))
    for problem in problems:
        print(problem)
    print("%d texts, %d problems" % (len(wanted), len(problems)))
    sys.exit(1 if problems else 0)


main()
