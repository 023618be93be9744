#!/usr/bin/env bash
# The program with its standard output closed, and with a standard output whose
# reader has gone: a click must still run the whole cycle (open, write, close) through
# the recording library, and closing the window must end the program normally.
#
# usage: standard_streams_test.sh PROGRAM WINDOW_MODULE RECORDING_LIBRARY
#        (run under xvfb-run)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/wifi-setting-tool"
cp "$2" "$work/"
cp "$3" "$work/Tavrolink.dll"
export TAVROLINK_FAKE_LOG="$work/calls.log"

fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../support/operator.sh
source "$here/../support/operator.sh"
# shellcheck source=../support/exit_status.sh
source "$here/../support/exit_status.sh"

# Fills the form and clicks once the window shows; waits for the cycle's close, then
# closes the window as a window manager would.
click_and_close() {
  local window
  window=$(click_through_form "$TAVROLINK_FAKE_LOG") || fail "no window"
  python3 "$here/../support/close_window.py" "$window"
}

# The exit status, once the program has ended; a program still running after 60 s
# is ended and fails the test (a sanitizer build takes its time over the exit).
wait_for_exit() {
  for _ in $(seq 600); do
    [ -s "$work/status" ] && { wait; return; }
    sleep 0.1
  done
  pkill -f "$work/wifi-setting-tool" || true
  fail "$1: the program did not end when its window was closed"
}

check_cycle() {
  local calls
  calls=$(cut -d' ' -f1 "$TAVROLINK_FAKE_LOG" 2>/dev/null | tr '\n' ' ')
  [ "$(cat "$work/status")" = 0 ] ||
    fail "$1: exit status $(cat "$work/status") (the library saw: $calls): $(cat "$work/err")"
  [ "$calls" = "uniOpenUsb uniWrite uniClose " ] || fail "$1: the library saw: $calls"
  echo "ok: $1"
}

echo "== standard output closed"
rm -f "$TAVROLINK_FAKE_LOG"
rm -f "$work/status"
record_exit_status "$work/status" "$work/wifi-setting-tool" >&- 2>"$work/err" &
click_and_close
wait_for_exit "standard output closed"
check_cycle "standard output closed"

echo "== standard output a pipe whose reader has gone"
rm -f "$TAVROLINK_FAKE_LOG"
rm -f "$work/status"
record_exit_status "$work/status" "$work/wifi-setting-tool" 2>"$work/err" | true &
click_and_close
wait_for_exit "standard output without a reader"
check_cycle "standard output without a reader"
