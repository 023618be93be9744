#!/usr/bin/env bash
# scripts/build-deb empties its OUT_DIR, so it refuses (exit 2, before it writes
# anything) a folder that holds files it did not make, a file, and no folder at all;
# what was there stays. (Its own earlier output it takes again: debian_package_test.sh.)
#
# usage: build_deb_out_dir_test.sh SOURCE_DIR
set -euo pipefail
build_deb=$(realpath "$1")/scripts/build-deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs build-deb with these arguments and expects it to refuse them with a message.
expect_refusal() {
  local status=0
  "$build_deb" "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null || status=$?
  [ "$status" = 2 ] || fail "build-deb $* exited $status, not 2: $(cat "$work/out.txt" "$work/err.txt")"
  [ -s "$work/err.txt" ] || fail "build-deb $* refused without a word"
  echo "ok: build-deb ${*:-(no arguments)} refused: $(head -1 "$work/err.txt")"
}

# A folder of kept packages, and one holding a hidden file only.
mkdir -p "$work/debs/old" "$work/hidden"
echo kept >"$work/debs/earlier_1.0_amd64.deb"
echo kept >"$work/debs/old/earlier_0.9_amd64.deb"
echo kept >"$work/hidden/.profile"
echo kept >"$work/a-file"
expect_refusal "$work/debs"
expect_refusal "$work/debs/"
expect_refusal "$work/hidden" 2
expect_refusal "$work/a-file"
ln -s "$work/debs" "$work/link"
expect_refusal "$work/link"
expect_refusal
expect_refusal ""
for file in debs/earlier_1.0_amd64.deb debs/old/earlier_0.9_amd64.deb hidden/.profile a-file; do
  [ "$(cat "$work/$file")" = kept ] || fail "$file was touched"
done
[ "$(find "$work/debs" "$work/hidden" | wc -l)" = 6 ] ||
  fail "build-deb wrote into a refused folder: $(find "$work/debs" "$work/hidden")"
echo "ok: the refused folders are as they were"
