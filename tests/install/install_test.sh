#!/usr/bin/env bash
# The installed program, from `cmake --install` and from the Debian package: started
# through its link in bin from an unrelated working directory (which holds a decoy
# Tavrolink.dll that must not be loaded), on a virtual display, with the recording
# test library in place of the installed one. One click must reach that library.
#
# usage: install_test.sh BUILD_DIR RECORDING_LIBRARY BUILD_TYPE   (run under xvfb-run)
set -euo pipefail
build=$(realpath "$1")
recording=$(realpath "$2")
build_type=${3:-}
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
  click_through_form "$log" >/dev/null || fail "no window from $program"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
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
cp "$recording" "$prefix/lib/wifi-setting-tool/Tavrolink.dll"
click_through "$prefix/bin/wifi-setting-tool"

echo "== Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/wifi-setting-tool_*_amd64.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sort > "$work/files.txt"
for path in ./usr/bin/wifi-setting-tool ./usr/lib/wifi-setting-tool/wifi-setting-tool \
            ./usr/lib/wifi-setting-tool/wifi-setting-tool-command-line.so \
            ./usr/lib/wifi-setting-tool/wifi-setting-tool-window.so \
            ./usr/lib/wifi-setting-tool/Tavrolink.dll \
            ./usr/share/applications/wifi-setting-tool.desktop \
            ./usr/share/icons/hicolor/scalable/apps/wifi-setting-tool.svg \
            ./usr/share/man/man1/wifi-setting-tool.1.gz \
            ./usr/lib/udev/rules.d/70-wifi-setting-tool.rules; do
  grep -qx "$path" "$work/files.txt" || fail "the package lacks $path"
done
# udev reads the rule again on install and on removal, and the printers plugged in
# are triggered.
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "the package has no $script"
  grep -q 'udevadm control --reload-rules' "$work/control/$script" ||
    fail "$script does not reload udev's rules"
  grep -q "udevadm trigger --action=change --subsystem-match=usbmisc" "$work/control/$script" ||
    fail "$script does not trigger the printers"
  sh -n "$work/control/$script" || fail "$script is no shell script"
done
[[ $(dpkg-deb -f "$deb" Depends) == *libusb-1.0-0* ]] || fail "no libusb in Depends"
[[ $(dpkg-deb -f "$deb" Depends) == *libudev1* ]] || fail "no libudev in Depends"
# Read whole before matching: with pipefail, grep -q stopping early would fail the pipe.
[ "$(dpkg-deb -f "$deb" Package)" = wifi-setting-tool ] || fail "wrong package name"
# The Chinese fonts are suggested, not pulled onto every machine.
[ "$(dpkg-deb -f "$deb" Suggests)" = fonts-noto-cjk ] || fail "no Chinese fonts suggested"
[ -z "$(dpkg-deb -f "$deb" Recommends)" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
# A maintainer that names the project, with no address of a machine's own.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == "Wi-Fi Setting Tool "* && $maintainer != *localhost* ]] ||
  fail "Maintainer: $maintainer"
# Stripped, as a distribution ships it: a program without its debug information is a
# megabyte or two, not tens.
installed_size=$(dpkg-deb -f "$deb" Installed-Size)
[ "$installed_size" -lt 4096 ] || fail "Installed-Size is $installed_size KiB"
echo "ok: Installed-Size $installed_size KiB"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "no Qt in Depends: $depends"
description=$(dpkg-deb -f "$deb" Description)
[[ $description == *"wireless network"* ]] || fail "no description: $description"
root="$work/root"
dpkg -x "$deb" "$root"
check_layout "$root/usr"
for binary in lib/wifi-setting-tool/wifi-setting-tool \
              lib/wifi-setting-tool/wifi-setting-tool-command-line.so \
              lib/wifi-setting-tool/wifi-setting-tool-window.so lib/wifi-setting-tool/Tavrolink.dll; do
  if readelf -S "$root/usr/$binary" | grep -q -e '\.debug_info' -e '\.symtab'; then
    fail "$binary in the package is not stripped"
  fi
done
# The licence, where Debian looks for it, and the README the manual page names.
grep -q '^License: Expat$' "$root/usr/share/doc/wifi-setting-tool/copyright" ||
  fail "the package has no copyright file naming its licence"
[ -f "$root/usr/share/doc/wifi-setting-tool/README.md" ] || fail "the package has no README"
# A build with debug information keeps it beside, in a package of its own.
if [ "$build_type" = RelWithDebInfo ]; then
  ddeb=$(ls "$work"/deb/wifi-setting-tool-dbgsym_*_amd64.ddeb) || fail "no debug-symbols package"
  debug_files=$(dpkg-deb -c "$ddeb")
  grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$debug_files" ||
    fail "the debug-symbols package holds no debug files: $debug_files"
  echo "ok: debug symbols in $(basename "$ddeb")"
fi
cp "$recording" "$root/usr/lib/wifi-setting-tool/Tavrolink.dll"
click_through "$root/usr/bin/wifi-setting-tool"
