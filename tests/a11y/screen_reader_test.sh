#!/usr/bin/env bash
# The screen-reader test in a private D-Bus session, whose AT-SPI bus at-spi2-core
# starts on demand, on a virtual display.
#
# usage: screen_reader_test.sh PROGRAM WINDOW_MODULE RECORDING_LIBRARY
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec dbus-run-session -- xvfb-run -a /usr/bin/python3 "$here/screen_reader_test.py" "$@"
