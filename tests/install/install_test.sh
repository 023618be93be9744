#!/usr/bin/env bash
# The installed program, from `cmake --install` and from the Debian package (made by
# debian_package_test.sh): started through its link in bin from an unrelated working
# directory (which holds a decoy Tavrolink.dll that must not be loaded), on a virtual
# display, with the recording test library in place of the installed one. One click
# must reach that library, and the window shows the tool's icon. The files that
# `cmake --install` puts in place pass hardening-check.
#
# usage: install_test.sh BUILD_DIR RECORDING_LIBRARY DEB   (run under xvfb-run)
set -euo pipefail
build=$(realpath "$1")
recording=$(realpath "$2")
deb=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../support/operator.sh
source "$(dirname "$(realpath "$0")")/../support/operator.sh"

# The bytes the recording library must receive for SSID "Net" and passphrase "secret99".
block_hex=$(printf 'WLAN SSID "Net"\r\nWLAN WPA "secret99"\r\nWLAN IP "192.168.1.100","255.255.255.0","192.168.1.1"\r\n' |
            od -An -v -tx1 | tr -d ' \n')00

# Starts the program by this path, fills the form and clicks as an operator would, and
# checks the library log.
click_through() {
  local program=$1 decoy_dir="$work/elsewhere" log="$work/calls.log"
  mkdir -p "$decoy_dir"
  echo "not a library" > "$decoy_dir/Tavrolink.dll"
  rm -f "$log"
  (cd "$decoy_dir" && TAVROLINK_FAKE_LOG="$log" exec "$program" > "$work/out.txt" 2>&1) &
  local pid=$!
  local window
  window=$(click_through_form "$log") || fail "no window from $program"
  # The title bar's icon, which X desktops take from _NET_WM_ICON.
  xprop -id "$window" _NET_WM_ICON > "$work/icon.txt" 2>&1 || true
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  grep -q '^_NET_WM_ICON(CARDINAL) =[[:space:]]*Icon ([0-9]* x [0-9]*):' "$work/icon.txt" ||
    fail "the window from $program shows no icon of its own: $(head -c 300 "$work/icon.txt")"
  grep -q "^uniWrite handle=7 count=94 .* bytes=$block_hex " "$log" ||
    fail "the block did not reach the library from $program: $(cat "$log" "$work/out.txt" 2>/dev/null)"
  grep -q '^Send succeed$' "$work/out.txt" || fail "no 'Send succeed' from $program"
  echo "ok: a click from $program reached the library"
}

check_layout() {
  local root=$1
  for file in lib/wifi-setting-tool/wifi-setting-tool \
              lib/wifi-setting-tool/wifi-setting-tool-command-line.so \
              lib/wifi-setting-tool/wifi-setting-tool-window.so lib/wifi-setting-tool/Tavrolink.dll \
              share/applications/wifi-setting-tool.desktop \
              share/icons/hicolor/scalable/apps/wifi-setting-tool.svg \
              share/icons/hicolor/64x64/apps/wifi-setting-tool.png \
              share/metainfo/invalid.users.wifi_setting_tool.metainfo.xml \
              share/doc/wifi-setting-tool/README.md share/doc/wifi-setting-tool/copyright \
              lib/udev/rules.d/70-wifi-setting-tool.rules; do
    [ -f "$root/$file" ] || fail "$root/$file is missing"
  done
  [ "$(readlink "$root/bin/wifi-setting-tool")" = ../lib/wifi-setting-tool/wifi-setting-tool ] ||
    fail "$root/bin/wifi-setting-tool is not the relative link to the program"
  # The program in bin needs the C library alone; the command line it loads when given
  # arguments needs no Qt; only the window, loaded when not, links it.
  local app="$root/lib/wifi-setting-tool"
  readelf -d "$app/wifi-setting-tool" | grep NEEDED >"$work/needed"
  [ "$(grep -c . "$work/needed")" = 1 ] && grep -q 'NEEDED.*\[libc\.so\.6\]' "$work/needed" ||
    fail "$app/wifi-setting-tool needs more than the C library: $(cat "$work/needed")"
  if readelf -d "$app/wifi-setting-tool-command-line.so" | grep -i 'NEEDED.*qt'; then
    fail "$app/wifi-setting-tool-command-line.so links Qt"
  fi
  readelf -d "$app/wifi-setting-tool-window.so" | grep -q 'NEEDED.*libQt6Widgets' ||
    fail "$app/wifi-setting-tool-window.so does not link Qt Widgets"
  desktop-file-validate "$root/share/applications/wifi-setting-tool.desktop"
  # The manual page renders and says what --help says.
  local page="$root/share/man/man1/wifi-setting-tool.1.gz"
  [ -f "$page" ] || fail "$page is missing"
  MANWIDTH=100 man -l "$page" 2>/dev/null >"$work/man.txt" || fail "man cannot render $page"
  # Every option as --help names it ("-q, --quiet"), and no other.
  "$app/wifi-setting-tool" --help | sed -n 's/^  \(-[^ ]*\( --[^ ]*\)\?\).*/\1/p' \
    >"$work/help-options"
  [ "$(grep -c . "$work/help-options")" -ge 18 ] ||
    fail "--help names too few options: $(cat "$work/help-options")"
  sed -n 's/^ \{7\}\(-[^ ]*\( --[^ ]*\)\?\).*/\1/p' "$work/man.txt" >"$work/man-options"
  diff "$work/help-options" "$work/man-options" ||
    fail "the manual page's options are not those of --help"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES \
                 'SEE ALSO'; do
    grep -qx "$section" "$work/man.txt" || fail "the manual page has no section $section"
  done
  # Both forms of the command, and none of the option parser's notation.
  grep -q '^ *wifi-setting-tool --list$' "$work/man.txt" || fail "the synopsis lacks --list"
  if grep -E 'REQUIRED|Excludes|Needs:|=\[|POSITIVE' "$work/man.txt"; then
    fail "the manual page shows the option parser's notation"
  fi
  grep -qx 'Name=Wi-Fi Setting Tool' "$root/share/applications/wifi-setting-tool.desktop"
  grep -qx 'Name\[zh_CN\]=Wi-Fi 设置工具' "$root/share/applications/wifi-setting-tool.desktop" ||
    fail "the menu entry has no Chinese name"
  grep -qx 'Categories=Settings;HardwareSettings;Printing;' \
    "$root/share/applications/wifi-setting-tool.desktop"
}

echo "== cmake --install"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
check_layout "$prefix"
# The project's own build (what ./run builds) as hardened as the package's: the program,
# its two halves and the driver library (all but control-flow protection, as in
# debian_package_test.sh, and full RELRO with BIND_NOW for the modules too).
for file in wifi-setting-tool wifi-setting-tool-command-line.so wifi-setting-tool-window.so \
            Tavrolink.dll; do
  hardening-check --nocfprotection "$prefix/lib/wifi-setting-tool/$file" >"$work/hardening.txt" 2>&1 ||
    fail "hardening-check on the installed $file: $(cat "$work/hardening.txt")"
  grep -q '^ Immediate binding: yes' "$work/hardening.txt" ||
    fail "the installed $file is not bound at once: $(cat "$work/hardening.txt")"
done
hardening-check "$prefix/lib/wifi-setting-tool/wifi-setting-tool" >"$work/hardening.txt" || true
grep -q '^ Position Independent Executable: yes' "$work/hardening.txt" ||
  fail "the installed program is not position-independent: $(cat "$work/hardening.txt")"
echo "ok: hardening-check passes on the four installed ELF files"
cp "$recording" "$prefix/lib/wifi-setting-tool/Tavrolink.dll"
click_through "$prefix/bin/wifi-setting-tool"

echo "== Debian package"
root="$work/root"
dpkg-deb -x "$deb" "$root"
check_layout "$root/usr"
cp "$recording" "$root/usr/lib/wifi-setting-tool/Tavrolink.dll"
click_through "$root/usr/bin/wifi-setting-tool"
