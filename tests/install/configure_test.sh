#!/usr/bin/env bash
# The project configured as a distribution's package build does it, where the test
# packages are not installed (find_package is told not to find GoogleTest and Google
# Benchmark): with -DBUILD_TESTING=OFF the configure succeeds; with the tests on it
# fails at once with a message that names the missing package and the way out.
#
# usage: configure_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

cmake -S "$source_dir" -B "$work/package" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  "${hidden[@]}" >"$work/package.log" 2>&1 ||
  fail "without the tests the configure failed: $(cat "$work/package.log")"
echo "ok: configured without the tests or the benchmarks"

if cmake -S "$source_dir" -B "$work/tests" "${hidden[@]}" >"$work/tests.log" 2>&1; then
  fail "the configure went on without GoogleTest"
fi
grep -q 'The tests need packages that are not installed:' "$work/tests.log" &&
  grep -q 'libgtest-dev (GoogleTest)' "$work/tests.log" &&
  grep -q 'libbenchmark-dev' "$work/tests.log" &&
  grep -q -- '-DBUILD_TESTING=OFF' "$work/tests.log" ||
  fail "the message does not name what is missing: $(cat "$work/tests.log")"
echo "ok: with the tests on, the configure names what is missing"
