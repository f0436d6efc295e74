#!/usr/bin/env bash
# Builds the tool and the gallery with -DZELK_ALLEGRO_INTERNALS=OFF, the
# theme library's plain platform layer, and runs end-to-end tests that
# need the pointer, a nested dialog, keys and a menu against them.
# usage: plain_platform_test.sh SOURCE_DIR CXX_COMPILER E2E_TESTS
set -euo pipefail
src=$1 cxx=$2 e2e=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake -S "$src" -B "$tmp" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DZELK_ALLEGRO_INTERNALS=OFF -DSETUP_SYSTEM_ALLEGRO=ON -DSETUP_BUILD_TESTS=OFF -DSETUP_BUILD_E2E=OFF -DSETUP_BUILD_FUZZ=OFF \
  -DSETUP_BUILD_BENCHMARKS=OFF -DSETUP_INSTALL=OFF >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log" >&2; exit 1; }
cmake --build "$tmp" -j2 --target setup setup_dat photon-gallery >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log" >&2; exit 1; }

tests=(
  SetupRun.SaveAndExitButtonWritesTheFile
  SetupRun.PointerLeavesNoTraceOnThePicture
  Pages.AssignsUpToTheLetterW
  Pages.GraphicsSlidersShowAndSaveWhatTheyAreSetTo
  Hostile.ACloseRequestWhileTheChooserWaitsClosesWithoutSaving
  Gallery.FileMenuOpensAsAPhotonPopUp
)
filter=$(IFS=:; echo "${tests[*]}")
SETUP_BUILD_DIR=$tmp "$e2e" --gtest_filter="$filter" | tee "$tmp/e2e.log"
grep -q "PASSED  \] ${#tests[@]} tests" "$tmp/e2e.log" || { echo "FAIL: not every test ran and passed" >&2; exit 1; }
