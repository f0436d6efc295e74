#!/usr/bin/env bash
# Makes the README's pictures anew from the real programs: builds the tool,
# the gallery and the screenshot driver, runs them under Xvfb and writes the
# PNG files in docs/.  SETUP_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=$(realpath -m "${SETUP_BUILD_DIR:-build}")
# the folder keeps its build type; a new one gets the project's default
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target setup setup_dat photon-gallery screenshots

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SETUP_BUILD_DIR="$build" "$build/screenshots" "$tmp"
mkdir -p docs
for ppm in "$tmp"/*.ppm; do
  png="docs/$(basename "${ppm%.ppm}").png"
  # -strip: no dates in the file, so an unchanged picture is an unchanged file
  convert "$ppm" -strip "$png"
  echo "wrote $png"
done
