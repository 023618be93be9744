#!/usr/bin/python3
"""Runs Orca (/usr/bin/orca, unchanged) with its debug file written line by line, so that
a test reading the file while Orca runs sees each utterance as it is spoken: Orca
opens the file with the usual block buffer, which holds the last few kilobytes back.

usage: orca_line_buffered.py ORCA_ARGUMENTS... --debug-file FILE
"""
import builtins
import os
import runpy
import sys

debug_file = os.path.abspath(sys.argv[sys.argv.index("--debug-file") + 1])
system_open = builtins.open


def open_line_buffered(file, mode="r", buffering=-1, *arguments, **options):
    if isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        buffering = 1
    return system_open(file, mode, buffering, *arguments, **options)


builtins.open = open_line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
