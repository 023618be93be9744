#!/usr/bin/env bash
# The long-send test in a private D-Bus session, whose AT-SPI bus at-spi2-core starts
# on demand, on a virtual display.
#
# usage: long_send_test.sh PROGRAM WINDOW_MODULE RECORDING_LIBRARY
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec dbus-run-session -- xvfb-run -a /usr/bin/python3 "$here/long_send_test.py" "$@"
