#!/usr/bin/env bash
# The window read by Orca, in a PID and mount namespace of its own (so that Orca sees
# no other Orca of this user and kills none), with a temporary HOME and runtime folder,
# a private D-Bus session whose AT-SPI bus at-spi2-core starts on demand, and a
# virtual display of its own.
#
# usage: orca_test.sh LANGUAGE PROGRAM WINDOW_MODULE RECORDING_LIBRARY
#   LANGUAGE: en or zh
set -euo pipefail
here=$(dirname "$(realpath "$0")")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
# Nothing from the user's own settings: Orca's, speech-dispatcher's, GLib's.
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
namespace=(unshare --fork --pid --mount-proc --kill-child)
# Without root, a user namespace makes the others possible.
[ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --fork --pid --mount-proc --kill-child)
"${namespace[@]}" -- dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  /usr/bin/python3 "$here/orca_test.py" "$@" </dev/null
