#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what the tool needs, builds the tool,
# its start picture and the photon gallery (no tests) and starts the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run
allegro=$(bash tools/linux-allegro.sh)
cmake --preset run -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build build -j"$(nproc)" --target setup setup_dat photon-gallery
# the tool writes its settings beside itself
echo "Built build/setup and build/photon-gallery; Save n Exit writes $PWD/build/setup.cfg"
if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
Built build/setup, but there is no display to show its window on (DISPLAY is
not set).  Start it from a terminal of a graphical desktop, or log in with
"ssh -X" (or -Y) from one; then run this again, or ./build/setup.
MSG
  exit 1
fi
exec ./build/setup
