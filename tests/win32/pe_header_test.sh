#!/usr/bin/env sh
# The Windows programs' headers and version information: each marked for Windows 6.0
# (subsystem and system version) and terminal-server aware, of the subsystem it is
# for; its version information complete (product, version, copyright) and naming the
# file itself.
#
# usage: pe_header_test.sh OBJDUMP WRESTOOL WORK_DIR FILE:SUBSYSTEM...
#   (SUBSYSTEM as objdump names it: "Windows GUI" or "Windows CUI")
set -eu
objdump=$1 wrestool=$2 work=$3
shift 3
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work"
for entry in "$@"; do
  file=${entry%%:*} subsystem=${entry#*:} name=$(basename "${entry%%:*}")
  "$objdump" -p "$file" > "$work/$name.header"
  for field in MajorSubsystemVersion:6 MinorSubsystemVersion:0 MajorOSystemVersion:6 \
               MinorOSystemVersion:0; do
    grep -q "^${field%:*}[[:space:]]*${field#*:}\$" "$work/$name.header" ||
      fail "$name: $(grep "^${field%:*}" "$work/$name.header" || echo "no ${field%:*}")"
  done
  grep -q "^Subsystem.*($subsystem)\$" "$work/$name.header" ||
    fail "$name: $(grep '^Subsystem' "$work/$name.header")"
  grep -q '^[[:space:]]*TERMINAL_SERVICE_AWARE$' "$work/$name.header" ||
    fail "$name is not terminal-server aware: $(sed -n '/^DllCharacteristics/,/^Size/p' "$work/$name.header")"
  # The version information's strings, one a line: each key followed by its value.
  "$wrestool" -x --raw --type=16 "$file" | strings -el > "$work/$name.version"
  value() { grep -A1 -x "$1" "$work/$name.version" | sed -n 2p; }
  [ "$(value OriginalFilename)" = "$name" ] ||
    fail "$name: OriginalFilename is '$(value OriginalFilename)'"
  case $(value LegalCopyright) in
    "Copyright (c) "[0-9]*" The Wi-Fi Setting Tool developers"*) ;;
    *) fail "$name: LegalCopyright is '$(value LegalCopyright)'" ;;
  esac
  for key in CompanyName FileDescription FileVersion InternalName ProductName ProductVersion; do
    [ -n "$(value "$key")" ] || fail "$name: no $key in its version information"
  done
  echo "ok: $name: subsystem 6.0 ($subsystem), terminal-server aware, version information complete"
done
