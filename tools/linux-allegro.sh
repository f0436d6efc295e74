#!/usr/bin/env bash
# Allegro 4.4 for the tool on Linux: built once by tools/build-allegro.sh
# with tools/allegro-patches (static, cached in $SETUP_ALLEGRO_CACHE, default
# ~/.cache/setup-allegro).  Prints the prefix to pass as -DALLEGRO_ROOT.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-allegro.sh linux tools/allegro-patches \
  "${SETUP_ALLEGRO_CACHE:-$HOME/.cache/setup-allegro}" | tail -n1
