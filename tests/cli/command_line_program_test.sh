#!/usr/bin/env bash
# The real program run with arguments and no display at all, beside the recording
# library: what reaches the library, the exit statuses, that bad input and a dry run
# load no library, and that a driver library that does not return holds no run.
#
# usage: command_line_program_test.sh PROGRAM COMMAND_LINE_MODULE WINDOW_MODULE
#                                    RECORDING_LIBRARY DEVICE_RECORDING_LIBRARY
# (the program loads the command line or, started with no arguments, the window from
# beside it; the device library can open a chosen USB printer, for a row of printers)
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program and its halves in FOLDER, with LIBRARY as its driver library.
install_program() {
  mkdir -p "$1"
  cp "$launcher" "$1/wifi-setting-tool"
  cp "$command_line_module" "$window_module" "$1/"
  cp "$2" "$1/Tavrolink.dll"
}
launcher=$1 command_line_module=$2 window_module=$3
install_program "$work" "$4"
program="$work/wifi-setting-tool"
install_program "$work/row" "$5"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export TAVROLINK_FAKE_LOG="$work/calls.log" TAVROLINK_FAKE_LOAD_MARK="$work/loaded"

fail() { echo "FAIL: $*" >&2; exit 1; }

block_hex=$(printf 'WLAN SSID "Shop"\r\nWLAN WPA "secret99"\r\nWLAN IP "192.168.1.100","255.255.255.0","192.168.1.1"\r\n' |
            od -An -v -tx1 | tr -d ' \n')00

# Runs the program with the given arguments and standard input; sets $status.
run() {
  rm -f "$TAVROLINK_FAKE_LOG" "$TAVROLINK_FAKE_LOAD_MARK"
  local input=$1
  shift
  status=0
  printf "$input" | "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

check_sent() {
  [ "$status" = 0 ] || fail "$1: exit status $status: $(cat "$work/err")"
  [ "$(cut -d' ' -f1 "$TAVROLINK_FAKE_LOG" | tr '\n' ' ')" = "uniOpenUsb uniWrite uniClose " ] ||
    fail "$1: the library saw $(cat "$TAVROLINK_FAKE_LOG")"
  grep -q "^uniWrite handle=7 count=95 .* bytes=$block_hex " "$TAVROLINK_FAKE_LOG" ||
    fail "$1: wrong bytes: $(cat "$TAVROLINK_FAKE_LOG")"
  grep -q '^USB: Sent to the printer at [0-9][0-9]:[0-9][0-9]:[0-9][0-9] (192\.168\.1\.100)\.$' "$work/out" ||
    fail "$1: no result line: $(cat "$work/out")"
  echo "ok: $1"
}

check_refused() {
  [ "$status" = 2 ] || fail "$1: exit status $status, not 2"
  [ ! -e "$TAVROLINK_FAKE_LOAD_MARK" ] || fail "$1: the library was loaded"
  grep -q '^wifi-setting-tool: ' "$work/err" || fail "$1: no error line: $(cat "$work/err")"
  echo "ok: $1"
}

run 'secret99\n' --ssid Shop --password-stdin
check_sent "passphrase from standard input, no display"

printf 'secret99\r\n' >"$work/psk"
run '' --ssid Shop --password-file "$work/psk"
check_sent "passphrase from a file"

# A run with arguments maps no window toolkit: the dynamic loader's account of every
# file it maps holds the driver library and no Qt library.
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/mapped" run 'secret99\n' --ssid Shop --password-stdin
check_sent "sent with the loader's account on"
grep -h -o 'file=[^ ]*' "$work"/mapped.* | sort -u >"$work/mapped-files"
grep -q '^file=.*/Tavrolink\.dll$' "$work/mapped-files" ||
  fail "the loader's account lacks the driver library: $(cat "$work/mapped-files")"
if grep -E '(=|/)libQt' "$work/mapped-files"; then
  fail "a run with arguments mapped a Qt library"
fi
rm -f "$work"/mapped.*
echo "ok: a run with arguments maps no Qt library"

# The spellings people try first: -h and -V as --help and --version, before anything is
# required; a mistake named in the tool's words, with the nearest option.
for help in -h --help; do
  run '' $help
  [ "$status" = 0 ] && head -1 "$work/out" | grep -q '^Usage: wifi-setting-tool --ssid NAME ' &&
    [ ! -s "$work/err" ] || fail "$help: exit status $status: $(cat "$work/out" "$work/err")"
  echo "ok: $help"
done
for version in -V --version; do
  run '' $version
  [ "$status" = 0 ] && [ "$(cat "$work/out")" = "wifi-setting-tool 1.0.0" ] ||
    fail "$version: exit status $status: $(cat "$work/out" "$work/err")"
  echo "ok: $version"
done
check_mistake() {
  local what=$1 expected=$2
  check_refused "$what"
  [ "$(cat "$work/err")" = "wifi-setting-tool: $expected" ] && [ ! -s "$work/out" ] ||
    fail "$what: $(cat "$work/out" "$work/err")"
}
run '' help
check_mistake "a bare help" "unexpected argument 'help' (did you mean --help?)"
run '' --bogus
check_mistake "an unknown option alone" "unknown option '--bogus'; try --help"
run 'secret99\n' --ssid Shop --password-stdin --ip 10.0.0.1 --gatway 10.0.0.1
check_mistake "a misspelt option" "unknown option '--gatway' (did you mean --gateway?); try --help"

# A value the user gave is quoted, so that a blank at its end shows.
run 'secret99\n' --ssid Shop --password-stdin --ip '192.168.1.100 '
check_refused "an address with a blank at its end"
grep -qxF "wifi-setting-tool: IP: '192.168.1.100 ' is not an IPv4 address (four numbers from 0 to 255)." \
  "$work/err" || fail "the address is not quoted: $(cat "$work/err")"

# A blank at the end of the name or the passphrase stops the run; --force sends the
# bytes exactly as given.
run 'secret99 \n' --ssid 'Shop ' --password-stdin
check_refused "blanks at the ends of the name and the passphrase"
diff "$work/err" - <<'EOF' || fail "blanks: $(cat "$work/err")"
wifi-setting-tool: SSID: 'Shop ' ends with a blank, which becomes part of the network name.
wifi-setting-tool: Password: the passphrase ends with a blank, which becomes part of it.
wifi-setting-tool: nothing was sent: correct the values, or give --force to send them as they are
EOF
run 'secret99 \n' --ssid 'Shop ' --password-stdin --force
[ "$status" = 0 ] || fail "blanks with --force: exit status $status: $(cat "$work/err")"
blanks_hex=$(printf 'WLAN SSID "Shop "\r\nWLAN WPA "secret99 "\r\nWLAN IP "192.168.1.100","255.255.255.0","192.168.1.1"\r\n' |
             od -An -v -tx1 | tr -d ' \n')00
grep -q "^uniWrite handle=7 count=97 .* bytes=$blanks_hex " "$TAVROLINK_FAKE_LOG" ||
  fail "blanks with --force: not sent as given: $(cat "$TAVROLINK_FAKE_LOG")"
echo "ok: blanks with --force sent as given"

# --quiet: the result line alone, line for line; the exit status as without it.
for quiet in -q --quiet; do
  run 'secret99\n' $quiet --ssid Shop --password-stdin
  check_sent "$quiet"
  [ "$(wc -l <"$work/out")" = 1 ] && [ ! -s "$work/err" ] ||
    fail "$quiet: more than the result line: $(cat "$work/out" "$work/err")"
  TAVROLINK_FAKE_WRITE_RESULT=0 run 'secret99\n' $quiet --ssid Shop --password-stdin
  [ "$status" = 1 ] || fail "$quiet, a write not done: exit status $status"
  [ "$(cat "$work/out")" = "USB: Not sent (192.168.1.100): the printer did not take the settings (is it connected and switched on?)" ] ||
    fail "$quiet, a write not done: $(cat "$work/out")"
done

# Standard input closed, or /dev/null: no prompt, an empty passphrase, exit 2.
for input in closed /dev/null; do
  rm -f "$TAVROLINK_FAKE_LOAD_MARK"
  status=0
  if [ "$input" = closed ]; then
    "$program" --ssid Shop --password-stdin >"$work/out" 2>"$work/err" <&- || status=$?
  else
    "$program" --ssid Shop --password-stdin >"$work/out" 2>"$work/err" </dev/null || status=$?
  fi
  check_refused "standard input $input"
  [ "$(cat "$work/err")" = "wifi-setting-tool: the passphrase is empty" ] ||
    fail "standard input $input: $(cat "$work/err")"
done

run 'secret99\n' --ssid Shop --password secret99
check_refused "passphrase on the command line"
grep -q -- '--password-stdin' "$work/err" && grep -q -- '--password-file' "$work/err" ||
  fail "the refusal does not name --password-stdin and --password-file"

run '\n' --ssid Shop --password-stdin
check_refused "empty passphrase"

run 'secret99\n' --ssid Shop --password-stdin --dry-run
[ "$status" = 0 ] || fail "dry run: exit status $status"
[ ! -e "$TAVROLINK_FAKE_LOAD_MARK" ] || fail "dry run: the library was loaded"
grep -q '^95 bytes would be written' "$work/out" || fail "dry run: $(cat "$work/out")"
echo "ok: dry run"

# A file given as the printer is refused as it stands, before any library is loaded.
printf 'shopping list\n' >"$work/notes.txt"
cp -p "$work/notes.txt" "$work/notes.before"
for dry_run in "" --dry-run; do
  run 'secret99\n' --ssid Shop --password-stdin --device "$work/notes.txt" $dry_run
  check_refused "a regular file as --device ${dry_run:-(sent)}"
  [ "$(cat "$work/err")" = "wifi-setting-tool: '$work/notes.txt' is a regular file, not a printer" ] ||
    fail "a regular file as --device: $(cat "$work/err")"
  cmp -s "$work/notes.txt" "$work/notes.before" && [ ! "$work/notes.txt" -nt "$work/notes.before" ] ||
    fail "a regular file as --device was changed"
done

TAVROLINK_FAKE_WRITE_RESULT=0 run 'secret99\n' --ssid Shop --password-stdin
[ "$status" = 1 ] || fail "write returning 0: exit status $status"
grep -q '^USB: Not sent (192.168.1.100): the printer did not take the settings (is it connected and switched on?)$' "$work/out" ||
  fail "write returning 0: $(cat "$work/out")"
echo "ok: a write not done"

run '' --list
[ "$status" = 0 ] || fail "--list: exit status $status: $(cat "$work/err")"
# The recording library cannot open a chosen USB printer: no line for USB, then the
# serial ports, each as the value --serial takes, its name and an empty serial number.
awk -F '\t' 'NF != 3 || $2 != "Serial: " $1 || $3 != "" { bad = 1 } END { exit bad }' \
  "$work/out" || fail "--list: $(cat "$work/out")"
grep -qx 'wifi-setting-tool: this driver library cannot name USB printers: without --device or --serial the settings go to the USB printer it finds' \
  "$work/err" || fail "--list does not say why no USB printer is listed: $(cat "$work/err")"
[ ! -e "$TAVROLINK_FAKE_LOG" ] || fail "--list: the library was called: $(cat "$TAVROLINK_FAKE_LOG")"
echo "ok: --list"

# A speed the port cannot take is refused before anything else, dry run or not.
for dry in --dry-run ""; do
  run 'secret99\n' --ssid Shop --password-stdin --serial ttyUSB0 --baud 12345 $dry
  check_refused "unsupported speed ${dry:-sent}"
  grep -q "'12345' is not a serial speed; the speeds are 50, 75, .*, 9600, 19200, 38400, 57600, 115200, .* bit/s" \
    "$work/err" || fail "the refusal does not list the speeds: $(cat "$work/err")"
done

# Without arguments the program opens its window; with no display to open it on, one
# line says so and how to go on, and the exit status is 2.
for display in "" :4242; do
  status=0
  env ${display:+DISPLAY=$display} "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" = 2 ] || fail "no display ${display:-set}: exit status $status: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" = 1 ] && [ ! -s "$work/out" ] ||
    fail "no display ${display:-set}: more than one line: $(cat "$work/out" "$work/err")"
  grep -qx 'wifi-setting-tool: the window needs a display, and none could be opened (DISPLAY or WAYLAND_DISPLAY names it); the command line needs none: wifi-setting-tool --help' \
    "$work/err" || fail "no display ${display:-set}: $(cat "$work/err")"
  echo "ok: no display ${display:-set}"
done
# The halves are loaded from beside the program, not found on PATH or in the working
# folder; without them, one line says what is missing.
mkdir "$work/alone" "$work/decoy"
cp "$launcher" "$work/alone/wifi-setting-tool"
cp "$command_line_module" "$window_module" "$work/decoy/"
for half in window "command line"; do
  case $half in
    window) arguments=() module=$window_module ;;
    *) arguments=(--version) module=$command_line_module ;;
  esac
  status=0
  (cd "$work/decoy" && PATH="$work/decoy:$PATH" DISPLAY=:4242 LD_LIBRARY_PATH="$work/decoy" \
    "$work/alone/wifi-setting-tool" "${arguments[@]}") >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
  [ "$status" = 1 ] || fail "no $half beside the program: exit status $status: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "wifi-setting-tool: cannot start the $half, $work/alone/$(basename "$module"): cannot open shared object file: No such file or directory" ] ||
    fail "no $half beside the program: $(cat "$work/out" "$work/err")"
  echo "ok: no $half beside the program"
done

# A write that takes 4 s is slow, not stuck: the default limit lets it finish.
TAVROLINK_FAKE_WRITE_DELAY=4 run 'secret99\n' --ssid Shop --password-stdin
grep -q '^uniWrite-delay handle=7 seconds=4$' "$TAVROLINK_FAKE_LOG" ||
  fail "a write that takes 4 s: not delayed: $(cat "$TAVROLINK_FAKE_LOG")"
sed -i '/^uniWrite-delay /d' "$TAVROLINK_FAKE_LOG"
check_sent "a write that takes 4 s"

# A write that would take an hour, on the first of two printers: given up after 3 s,
# the second printer untouched, exit 1, and the process gone while the write is still
# inside its hour. The printers are files the test hook names as stand-ins.
rm -f "$TAVROLINK_FAKE_LOG"
status=0
start=$(date +%s%N)
printf 'secret99\n' | TAVROLINK_FAKE_WRITE_DELAY=3600 \
  TAVROLINK_TEST_PRINTER_NODES="$work/lp0:$work/lp1" "$work/row/wifi-setting-tool" --ssid Shop \
  --password-stdin --timeout 3 --ip 192.168.1.100 --consecutive \
  --device "$work/lp0" --device "$work/lp1" >"$work/out" 2>"$work/err" || status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$status" = 1 ] || fail "timeout: exit status $status: $(cat "$work/err")"
[ "$elapsed_ms" -ge 3000 ] || fail "timeout: ended after $elapsed_ms ms, before the 3 s"
tail -2 "$work/out" | diff - <(printf '%s\n' \
  "$work/lp0: Not sent (192.168.1.100): the driver library did not return within 3 s" \
  "$work/lp1: Not sent (192.168.1.101): not tried, since the driver library did not return for $work/lp0") ||
  fail "timeout: $(cat "$work/out")"
[ "$(cut -d' ' -f1,3 "$TAVROLINK_FAKE_LOG" | tr '\n' '|')" = "uniOpenUsbDevice count=0|uniWrite-delay seconds=3600|" ] ||
  fail "timeout: the library saw: $(cat "$TAVROLINK_FAKE_LOG")"
grep -qF "com=$work/lp0 " "$TAVROLINK_FAKE_LOG" || fail "timeout: $(cat "$TAVROLINK_FAKE_LOG")"
# No report of a sanitizer, nor anything else, from an end that left a thread behind.
[ ! -s "$work/err" ] || fail "timeout: standard error: $(cat "$work/err")"
echo "ok: a driver library that does not return: given up after 3 s, the next printer untouched"
