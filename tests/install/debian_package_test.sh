#!/usr/bin/env bash
# The Debian package as a distribution builds it: `dpkg-buildpackage -us -uc -b`
# (scripts/build-deb, in a copy of the sources in OUT_DIR, so that neither the source
# tree nor its parent is written) under umask 002, then judged by Debian's tools and by
# what a technician's machine gets:
# - lintian --pedantic --info on the package and the source package: no tag at all
#   (docs/DEVELOPING.md says why the one experimental tag is left);
# - hardening-check on every ELF file it ships, appstreamcli on its metainfo with the
#   desktop entry and icons beside it, desktop-file-validate on the entry;
# - its fields, its files (folders 0755 whatever the umask), stripped programs with
#   their debug information in the -dbgsym package, a README whose links all lead to
#   files beside it, the maintainer scripts;
# - installed and purged with dpkg in a root and database of the test's own, against
#   the packages this machine has (so Depends must be met): the files are there, and
#   afterwards nothing is left.
# The .deb stays in OUT_DIR for install_test.sh, which starts the program from it.
#
# usage: debian_package_test.sh SOURCE_DIR OUT_DIR [JOBS]
set -euo pipefail
source_dir=$(realpath "$1")
out=$2
jobs=${3:-4}
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== dpkg-buildpackage -us -uc -b (umask 002)"
(umask 002 && "$source_dir/scripts/build-deb" "$out" "$jobs" >/dev/null) ||
  fail "the package was not built"
deb=$(ls "$out"/wifi-setting-tool_*_*.deb)
dbgsym=$(ls "$out"/wifi-setting-tool-dbgsym_*_*.deb) || fail "no -dbgsym package"
changes=$(ls "$out"/wifi-setting-tool_*_*.changes)
dsc=$(ls "$out"/wifi-setting-tool_*.dsc)
echo "ok: built $(basename "$deb")"

echo "== lintian"
lintian --pedantic --info --tag-display-limit 0 --fail-on error,warning,info,pedantic \
  "$changes" "$dsc" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
if grep -E '^[EWIPX]: ' "$work/lintian.txt"; then
  fail "lintian has tags for the package (above)"
fi
echo "ok: lintian --pedantic shows no tag for the package or its source"

root="$work/root"
dpkg-deb -x "$deb" "$root"
echo "== hardening-check"
elf_files=()
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] && elf_files+=("$file")
done < <(find "$root" -type f -print0)
[ "${#elf_files[@]}" = 4 ] || fail "expected the program, its two halves and the driver library: ${elf_files[*]}"
# All but control-flow protection, which no program linked on Debian 12 has: its C
# library's start files carry no mark of it (cmake/Hardening.cmake).
for file in "${elf_files[@]}"; do
  hardening-check --nocfprotection "$file" >"$work/hardening.txt" 2>&1 ||
    fail "hardening-check: $(cat "$work/hardening.txt")"
  # Full RELRO and BIND_NOW, for the modules too, whose lack hardening-check reports.
  grep -q '^ Immediate binding: yes' "$work/hardening.txt" || fail "$(cat "$work/hardening.txt")"
done
hardening-check "$root/usr/lib/wifi-setting-tool/wifi-setting-tool" >"$work/hardening.txt" || true
grep -q '^ Position Independent Executable: yes' "$work/hardening.txt" ||
  fail "the program is not position-independent: $(cat "$work/hardening.txt")"
echo "ok: hardening-check passes on ${#elf_files[@]} ELF files"

echo "== appstreamcli, desktop-file-validate"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/appstream.txt")"
# The one note left: the ID's top-level domain, .invalid, is none the validator knows.
if grep -E '^ *[EWIP]: ' "$work/appstream.txt" | grep -v ' cid-maybe-not-rdns '; then
  fail "appstreamcli: $(cat "$work/appstream.txt")"
fi
grep -q '<launchable type="desktop-id">wifi-setting-tool.desktop</launchable>' "$metainfo" ||
  fail "the metainfo names no desktop entry"
grep -q '<name xml:lang="zh_CN">Wi-Fi 设置工具</name>' "$metainfo" ||
  fail "the metainfo has no Chinese name"
grep -q '<summary xml:lang="zh_CN">' "$metainfo" || fail "the metainfo has no Chinese summary"
grep -q '<image[^>]*>https://[^<]*\.png</image>' "$metainfo" || fail "the metainfo has no screenshot"
desktop-file-validate "$root/usr/share/applications/wifi-setting-tool.desktop" ||
  fail "desktop-file-validate"
echo "ok: metainfo and desktop entry valid"

echo "== fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wifi-setting-tool ] || fail "wrong package name"
for dependency in libusb-1.0-0 libudev1 libqt6widgets6 qt6-translations-l10n; do
  [[ $(field Depends) == *"$dependency"* ]] || fail "no $dependency in Depends: $(field Depends)"
done
# The Chinese fonts are suggested, not pulled onto every machine.
[ "$(field Suggests)" = fonts-noto-cjk ] || fail "no Chinese fonts suggested"
[ -z "$(field Recommends)" ] || fail "Recommends: $(field Recommends)"
# A maintainer that names the project, with no address of a machine's own.
maintainer=$(field Maintainer)
[[ $maintainer == "Wi-Fi Setting Tool "* && $maintainer != *localhost* ]] ||
  fail "Maintainer: $maintainer"
[[ $(field Description) == *"wireless network"* ]] || fail "no description"
# Stripped, as a distribution ships it: a megabyte or two, not tens.
installed_size=$(field Installed-Size)
[ "$installed_size" -lt 4096 ] || fail "Installed-Size is $installed_size KiB"
echo "ok: fields (Installed-Size $installed_size KiB)"

echo "== files"
dpkg-deb -c "$deb" > "$work/contents"
awk '{print $6}' "$work/contents" | sort > "$work/files.txt"
for path in ./usr/bin/wifi-setting-tool ./usr/lib/wifi-setting-tool/wifi-setting-tool \
            ./usr/lib/wifi-setting-tool/wifi-setting-tool-command-line.so \
            ./usr/lib/wifi-setting-tool/wifi-setting-tool-window.so \
            ./usr/lib/wifi-setting-tool/Tavrolink.dll \
            ./usr/share/applications/wifi-setting-tool.desktop \
            ./usr/share/icons/hicolor/scalable/apps/wifi-setting-tool.svg \
            ./usr/share/icons/hicolor/48x48/apps/wifi-setting-tool.png \
            ./usr/share/icons/hicolor/256x256/apps/wifi-setting-tool.png \
            ./usr/share/man/man1/wifi-setting-tool.1.gz \
            ./usr/lib/udev/rules.d/70-wifi-setting-tool.rules \
            ./usr/share/doc/wifi-setting-tool/README.md \
            ./usr/share/doc/wifi-setting-tool/copyright \
            ./usr/share/doc/wifi-setting-tool/changelog.gz; do
  grep -qx "$path" "$work/files.txt" || fail "the package lacks $path"
done
# Built under umask 002, shipped as every package is: folders 0755, files 0644 or 0755.
if awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x"' \
     "$work/contents" | grep .; then
  fail "the package has files or folders of other modes (above)"
fi
owners=$(awk '{print $2}' "$work/contents" | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
for binary in "${elf_files[@]}"; do
  if readelf -S "$binary" | grep -q -e '\.debug_info' -e '\.symtab' -e '\.comment'; then
    fail "$binary in the package is not stripped"
  fi
done
dpkg-deb -c "$dbgsym" > "$work/dbgsym-contents"
grep -q '/usr/lib/debug/.build-id/.*\.debug$' "$work/dbgsym-contents" ||
  fail "the -dbgsym package holds no debug files"
grep -q '^License: Expat$' "$root/usr/share/doc/wifi-setting-tool/copyright" &&
  grep -q '^License: BSD-3-clause$' "$root/usr/share/doc/wifi-setting-tool/copyright" ||
  fail "the copyright file does not name the licences of what the programs carry"
# Every relative link and picture of the installed README leads to a file beside it.
readme="$root/usr/share/doc/wifi-setting-tool/README.md"
{ grep -o '\]([^)#]*' "$readme" || true; } | sed 's/^](//; s/ .*//' |
  { grep -v -e '^[a-z]*:' -e '^$' || true; } | sort -u > "$work/links"
[ -s "$work/links" ] || fail "the README links to nothing: its pictures are gone"
while read -r link; do
  [ -f "$(dirname "$readme")/$link" ] || fail "the installed README links to $link, which is not installed"
done < "$work/links"
echo "ok: files, modes, stripped, README's $(wc -l < "$work/links") links"

echo "== maintainer scripts"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "the package has no $script"
  sh -n "$work/control/$script" || fail "$script is no shell script"
  grep -q 'udevadm control --reload-rules' "$work/control/$script" ||
    fail "$script does not reload udev's rules"
  grep -q 'DPKG_ROOT' "$work/control/$script" || fail "$script acts on this machine's udev for any root"
done
grep -q "udevadm trigger --action=change --subsystem-match=usbmisc" "$work/control/postinst" ||
  fail "postinst does not trigger the printers plugged in"
# What they ask of udev, told by a udevadm of the test's own, with udev's /run/udev in a
# mount namespace of the test's own (as root): on install, the rules read again and the
# printers plugged in triggered; on removal, the rules read again only.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$*" >> "%s"\n' "$work/udevadm.log" > "$work/bin/udevadm"
chmod +x "$work/bin/udevadm"
beside_udev() {
  if [ "$(id -u)" = 0 ]; then
    unshare -m sh -c 'mount -t tmpfs tmpfs /run && mkdir /run/udev && exec "$@"' sh "$@"
  else
    "$@"
  fi
}
with_udev() { (unset DPKG_ROOT; export PATH="$work/bin:$PATH"; beside_udev sh "$@"); }
if [ "$(id -u)" = 0 ]; then
  with_udev "$work/control/postinst" configure
  grep -qx 'control --reload-rules' "$work/udevadm.log" &&
    grep -qxF "trigger --action=change --subsystem-match=usbmisc --sysname-match=lp[0-9]*" \
      "$work/udevadm.log" || fail "postinst asked udevadm: $(cat "$work/udevadm.log")"
  rm "$work/udevadm.log"
  with_udev "$work/control/postrm" remove
  [ "$(cat "$work/udevadm.log")" = 'control --reload-rules' ] ||
    fail "postrm asked udevadm: $(cat "$work/udevadm.log")"
  rm "$work/udevadm.log"
elif [ "${CI:-}" = true ]; then
  fail "the maintainer scripts' calls need root, which CI has"
else
  echo "note: not root, so the maintainer scripts were not run against a udev of the test's own"
fi
echo "ok: postinst and postrm"

echo "== installed and purged with dpkg"
admin="$work/dpkg" system="$work/system"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$system"
cp /var/lib/dpkg/status "$admin/status"
: > "$admin/available"
# Beside a udev (as root) with the test's udevadm first on the PATH: the scripts must
# leave this machine's udev alone when dpkg installs into another root.
in_own_root() {
  (export PATH="$work/bin:$PATH:/usr/sbin:/sbin"
   beside_udev dpkg --admindir="$admin" --instdir="$system" --force-script-chrootless \
     --force-not-root "$@")
}
in_own_root -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
[ "$(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' wifi-setting-tool)" = installed ] ||
  fail "not installed: $(cat "$work/dpkg.log")"
[ -x "$system/usr/lib/wifi-setting-tool/wifi-setting-tool" ] &&
  [ -f "$system/usr/lib/udev/rules.d/70-wifi-setting-tool.rules" ] || fail "dpkg installed no files"
in_own_root --purge wifi-setting-tool >"$work/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$work/dpkg.log")"
[ ! -e "$work/udevadm.log" ] ||
  fail "installing into another root asked this machine's udev: $(cat "$work/udevadm.log")"
left=$(find "$system" -mindepth 1)
[ -z "$left" ] || fail "the purge left: $left"
[ -z "$(ls "$admin/info" | grep '^wifi-setting-tool\.' || true)" ] || fail "dpkg still keeps the package's files"
echo "ok: installed, then purged leaving nothing"

cp "$deb" "$out/wifi-setting-tool.deb"
