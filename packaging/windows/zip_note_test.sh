#!/usr/bin/env bash
# The README.txt in the Windows zip (made by the test package_zip in ZIP_DIR): what
# the .exe and the .com are for, where Tavrolink.dll goes, what the status line says,
# that the printer row offers "USB" with the maker's library; nothing about a console
# window the .exe never opens; CR LF line ends. The licences beside it: each with its
# notice and conditions, in CR LF too.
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
grep -qF 'licences' <<<"$note" || fail "the note does not name the licences folder"
echo "ok: the zip's note"

# Each licence file: a phrase of its notice, and of its conditions.
licence_phrases=(
  'wifi-setting-tool.txt|Copyright (c) 2026 The Wi-Fi Setting Tool developers|The above copyright notice and this permission notice shall be included'
  'CLI11.txt|University of Cincinnati, developed by Henry Schreiner|Redistributions in binary form must reproduce the above copyright'
  'mingw-w64-runtime.txt|the mingw-w64 project|Redistributions in binary form must reproduce the accompanying'
  'mingw-w64-runtime.txt|Lucent Technologies|permission notice and warranty disclaimer appear in supporting'
  'mingw-w64-runtime.txt|Lockless Inc.|Neither the name of Lockless Inc.'
  'GCC-runtime.txt|GCC RUNTIME LIBRARY EXCEPTION|You have permission to propagate a work of Target Code'
)
for entry in "${licence_phrases[@]}"; do
  IFS='|' read -r file notice condition <<<"$entry"
  text=$(unzip -p "$1"/*.zip "*/licences/$file") || fail "the zip has no licences/$file"
  [ "$(printf '%s' "$text" | grep -c $'\r$')" = "$(printf '%s\n' "$text" | wc -l)" ] ||
    fail "licences/$file: not every line ends in CR LF"
  text=$(printf '%s' "$text" | tr -d '\r')
  grep -qF -- "$notice" <<<"$text" || fail "licences/$file lacks: $notice"
  grep -qF -- "$condition" <<<"$text" || fail "licences/$file lacks: $condition"
done
echo "ok: the zip's licences"
