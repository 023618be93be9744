#!/usr/bin/env bash
# record_exit_status (exit_status.sh) under `set -euo pipefail`, as the tests that
# source it run: the status of a program run in the background is written once it
# ends, whatever it is, with its standard output closed or a pipe whose reader has
# gone as well.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=exit_status.sh
source "$here/exit_status.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Checks the status written for the background job that has just been started.
expect_status() {
  local expected=$1 what=$2
  # The whole job, a pipeline's last command included; its own status is not the
  # program's.
  wait || true
  [ -s "$work/status" ] || fail "$what: no exit status was written"
  [ "$(cat "$work/status")" = "$expected" ] ||
    fail "$what: exit status $(cat "$work/status") written, not $expected"
  rm -f "$work/status"
  echo "ok: $what"
}

for status in 0 1 2 23 77; do
  record_exit_status "$work/status" sh -c "exit $status" &
  expect_status "$status" "exit $status"
done

record_exit_status "$work/status" sh -c 'kill -TERM $$' 2>/dev/null &
expect_status 143 "ended by SIGTERM"

record_exit_status "$work/status" sh -c 'echo lost; exit 5' >&- 2>/dev/null &
expect_status 5 "exit 5 with standard output closed"

record_exit_status "$work/status" sh -c 'sleep 0.2; exit 6' | true &
expect_status 6 "exit 6 with standard output a pipe whose reader has gone"

record_exit_status "$work/status" sh -c 'sleep 0.2; echo lost; exit 6' 2>/dev/null | true &
expect_status 141 "ended by SIGPIPE, writing to a pipe whose reader has gone"
