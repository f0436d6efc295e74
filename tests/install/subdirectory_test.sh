#!/usr/bin/env bash
# Another project adds this source tree with add_subdirectory and links
# zelk::zelk: it configures with Allegro alone (GoogleTest, Google Benchmark
# and X11 are made unfindable, and none of the tool's programs or tests
# become targets), and consumer.c built that way runs.  The library is built
# with its plain platform layer here, without Allegro's internals.
# usage: subdirectory_test.sh SOURCE_DIR C_COMPILER
set -euo pipefail
src=$1 cc=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake -S "$here/consumer" -B "$tmp/b" -DZELK_SOURCE_DIR="$src" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DZELK_ALLEGRO_INTERNALS=OFF >"$tmp/configure.log" 2>&1 || {
  cat "$tmp/configure.log" >&2
  echo "FAIL: the project does not configure as a subdirectory with Allegro alone" >&2
  exit 1
}
extra=$(cmake --build "$tmp/b" --target help | grep -Ew 'setup|setup_dat|photon-gallery|unit_tests|e2e_tests|setup_bench|make_picture' || true)
if [ -n "$extra" ]; then
  echo "FAIL: a subdirectory build has the project's own targets:" >&2
  echo "$extra" >&2
  exit 1
fi
cmake --build "$tmp/b" -j2 >"$tmp/build.log" 2>&1 || {
  cat "$tmp/build.log" >&2
  echo "FAIL: consumer.c does not build against zelk::zelk from add_subdirectory" >&2
  exit 1
}
"$tmp/b/consumer"
echo "add_subdirectory consumer: ok"
