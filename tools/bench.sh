#!/usr/bin/env bash
# Measures the tool against its performance budgets: full-window redraw
# (photon against the stock look and a plain blit, at 32 and 16 bit), the
# draw of each photon widget, and, under Xvfb, start-up to the first frame,
# idle CPU on every page and in the key chooser, peak memory and the time
# from a key press to the changed pixels.  Builds in Release (build-bench),
# prints the figures and writes them to build-bench/bench-figures.md.
# Exits non-zero when a budget is missed or could not be measured.
# Arguments go to the benchmark, e.g. --benchmark_filter=redraw or
# --idle-seconds=3 (see bench/main.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
allegro=$(bash tools/linux-allegro.sh)
cmake --preset bench -DALLEGRO_ROOT="$allegro" >/dev/null
cmake --build build-bench -j"$(nproc)" --target setup setup_dat bare_window bare_picture setup_bench
exec build-bench/bench/setup_bench --figures=build-bench/bench-figures.md "$@"
