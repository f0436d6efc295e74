#!/usr/bin/env bash
# The tool for 64-bit Windows, cross-built with mingw-w64 and tested under
# Wine, on a Debian 12 machine:
#   - installs what it needs (mingw-w64 with posix threads, Wine),
#   - builds Allegro 4.4 for Windows with tools/allegro-patches (static,
#     cached in $SETUP_ALLEGRO_CACHE, default ~/.cache/setup-allegro),
#   - cross-builds the tool, the gallery and the unit tests into
#     build-windows/ and runs the tests under Wine,
#   - runs the end-to-end tests of the Windows build under Wine and Xvfb,
#     driven by the Linux harness (built in build/; SETUP_WINE_E2E=0: not),
#   - packs build-windows/setup-<version>-windows-x86_64.zip for players and
#     build-windows/zelk-<version>-windows-x86_64.zip for programmers, and
#     builds and runs a program against the latter.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs="$(nproc)"

bash tools/install-deps.sh windows

allegro=$(bash tools/build-allegro.sh windows-x86_64 tools/allegro-patches \
          "${SETUP_ALLEGRO_CACHE:-$HOME/.cache/setup-allegro}" | tail -n1)

# Wine in a prefix of the build's own, quiet, without asking to install
# Mono or Gecko.  Its first process starts background services that would
# hold ctest's output pipe open: the server runs from here on, persistent,
# and is stopped at the end.
mkdir -p "$out"
export WINEPREFIX=$out/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1 || true

cmake --preset windows -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build "$out" -j"$jobs"
(cd "$out" && ctest --output-on-failure -j"$jobs")

# The end-to-end tests under Wine: the harness is a Linux program (Xvfb,
# XTEST, the Windows programs started with wine), built in the Linux build
# folder with the Linux tool whose pixels the Windows one must show.
# Wine at times gives a test nothing it can wait for (a window that never
# maps, a start that never ends): a test that fails is run again, at most
# twice, and the log says so; one that fails three times fails the build.
# SETUP_WINE_E2E=0 leaves them out.
if [ "${SETUP_WINE_E2E:-1}" = 1 ]; then
   cmake --preset release >/dev/null
   cmake --build build -j"$jobs" --target wine_e2e_tests setup setup_dat
   filter='*'
   for attempt in 1 2 3; do
      log=$out/wine-e2e-$attempt.log
      if SETUP_WINDOWS_BUILD_DIR=$out build/tests/e2e/wine_e2e_tests --gtest_filter="$filter" 2>&1 | tee "$log"; then
         break
      fi
      failed=$(sed -n 's/^\[  FAILED  \] \(Wine\.[A-Za-z]*\).*/\1/p' "$log" | sort -u | paste -sd: -)
      if [ "$attempt" -eq 3 ] || [ -z "$failed" ]; then
         echo "Wine end-to-end tests failed: ${failed:-see $log}" >&2
         exit 1
      fi
      echo "Wine end-to-end: running again what failed: $failed"
      filter=$failed
   done
fi

(cd "$out" && cpack -G ZIP >/dev/null)

# The library for Windows programmers: zelk-<version>-windows-x86_64.zip
# (static library, headers, zelk.pc, CMake package, licence).  The test
# program of the install tests is built from the unpacked zip with
# find_package(zelk), against the same patched Allegro, and run under Wine.
(cd "$out" && cpack -G ZIP -D SETUP_ARCHIVE=library >/dev/null)
library_zip=$(ls "$out"/zelk-*-windows-x86_64.zip)
rm -rf "$out/library-test"
mkdir -p "$out/library-test"
unzip -q "$library_zip" -d "$out/library-test"
zelk_dir=$(ls -d "$out"/library-test/zelk-*/lib/cmake/zelk)
cmake -S tests/install/consumer -B "$out/library-test/build" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DALLEGRO_ROOT="$allegro" \
      -Dzelk_DIR="$zelk_dir" -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
cmake --build "$out/library-test/build" >/dev/null
bash tools/wine-run.sh "$out/library-test/build/consumer.exe"

wineserver -k 2>/dev/null || true
echo "Windows build: $out/setup.exe, $out/setup.dat, $out/photon-gallery.exe, $(ls "$out"/setup-*-windows-x86_64.zip), $library_zip"
