#!/usr/bin/env bash
# The window's close button calls the tool's close hook on Allegro's own
# thread, a signal runs its handler on any thread, and a lost display ends
# the tool (or the gallery) from whichever thread meets it: builds them and
# the end-to-end tests with ThreadSanitizer in build-tsan and runs the tests
# of these.  A race ends the tool with status 66, or leaves a report in
# build-tsan/tsan-logs; either fails.  The tool is linked with the patched
# Allegro it ships with, so its patched threads (input, timer) run as
# players get them and every lock they take is seen.  Allegro's own code is
# not instrumented: it shares volatile globals between its threads without
# locks by design (the mouse position, its recursive mutex's owner), and
# an instrumented build reports those in every run.
set -euo pipefail
cd "$(dirname "$0")/.."
allegro=$(bash tools/linux-allegro.sh)
cmake --preset tsan -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build build-tsan -j"$(nproc)" --target setup setup_dat e2e_tests
mkdir -p build-tsan/tsan-logs
rm -f build-tsan/tsan-logs/*
# atexit_sleep_ms=0: by default the runtime sleeps a second at exit while
# other threads still run, which the tests' one-second exit bound would
# take for the tool's own delay.
export TSAN_OPTIONS="exitcode=66 atexit_sleep_ms=0 log_path=$PWD/build-tsan/tsan-logs/report"
SETUP_BUILD_DIR="$PWD/build-tsan" build-tsan/tests/e2e/e2e_tests \
  --gtest_filter='Ways/LeaveWithoutSaving.*/1:*CloseRequest*:States/EndSignal.*:States/LostDisplay.*:GalleryLostDisplay.*'
if ls build-tsan/tsan-logs/report* >/dev/null 2>&1; then
  cat build-tsan/tsan-logs/report*
  exit 1
fi
echo "ThreadSanitizer: no reports"
