#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests of the ways the tool ends
# (close button, signals, a lost display) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"

# every part on (CMakePresets.json), also where tools/run.sh configured the
# build without tests
allegro=$(bash tools/linux-allegro.sh)
cmake --preset release -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset sanitize -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure)

bash tools/tsan.sh
