#!/usr/bin/env bash
# The README.txt in the Windows zip (made by the test package_zip in ZIP_DIR): what
# the .exe and the .com are for, where Tavrolink.dll goes, what the status line says,
# that the printer row offers "USB" with the maker's library; nothing about a console
# window the .exe never opens; CR LF line ends.
#
# usage: zip_note_test.sh ZIP_DIR
set -euo pipefail
note=$(unzip -p "$1"/*.zip '*/README.txt')
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(printf '%s' "$note" | grep -c $'\r$')" = "$(printf '%s\n' "$note" | wc -l)" ] ||
  fail "not every line ends in CR LF"
note=$(printf '%s' "$note" | tr -d '\r')
for phrase in 'wifi-setting-tool.exe   The window' 'wifi-setting-tool.com   The same program for the command line' \
              'Copy Tavrolink.dll' 'beside wifi-setting-tool.exe' \
              '"Sent to the printer at 14:02:11 (192.168.1.100)."' \
              '"Not sent: the printer did not take the settings (is it connected and switched on?)"' \
              'the "Printer:" row offers "USB"'; do
  grep -qF -- "$phrase" <<<"$note" || fail "the note lacks: $phrase"
done
! grep -qi 'console window shows' <<<"$note" || fail "the note promises a console window"
grep -q '@' <<<"$note" && fail "the note has an unreplaced @VARIABLE@"
echo "ok: the zip's note"
