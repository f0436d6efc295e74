#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer (each with the unit tests and a part of the
# end-to-end tests again under a decimal-comma locale, and a part as a
# player who is not root); then the tests of the ways the tool ends (close
# button, signals, a lost display) under ThreadSanitizer.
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
# the tool with the Allegro it ships with, built with the sanitizer's check of
# signed overflow: a hand-edited setup.cfg must not make the library's GUI
# overflow.  (Allegro's own code shifts into the sign bit by design, so the
# rest of UndefinedBehaviorSanitizer's checks stay off there.)
allegro_ub=$(ALLEGRO_C_FLAGS="-g -fsanitize=signed-integer-overflow" bash tools/linux-allegro.sh)
cmake --preset sanitize -DALLEGRO_ROOT="$allegro_ub" >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure)

bash tools/tsan.sh
