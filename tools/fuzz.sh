#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, runs each from the committed
# corpus for the given seconds (default 600), one after the other, and
# merges what they found, minimised, back into tests/fuzz/corpus: into a new
# folder first, which takes the corpus's place only once the merge is
# complete (a crash, a failed merge or Ctrl+C leave the corpus as it was).
# The seeds and past findings in tests/fuzz/named are kept as they are.
# Usage: bash tools/fuzz.sh [seconds] [settings|datafile ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ $# -eq 0 ] && targets=(settings datafile)

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/$t"
  found="build-fuzz/found-$t"
  merged="build-fuzz/merged-$t"
  mkdir -p "$found"
  rm -rf "$merged" && mkdir -p "$merged"
  # -close_fd_mask=2: the tool's own messages on stderr would drown the
  # fuzzer's; crash reports still reach the terminal
  "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=8192 -len_control=0 -timeout=10 \
    -close_fd_mask=2 -dict="tests/fuzz/$t.dict" -artifact_prefix="build-fuzz/crash-$t-" \
    -print_final_stats=1 "$found" "$corpus" "tests/fuzz/named/$t"
  "build-fuzz/tests/fuzz/fuzz_$t" -merge=1 -close_fd_mask=2 "$merged" "$corpus" "$found"
  if [ -z "$(ls -A "$merged")" ]; then
    echo "fuzz_$t: the merge kept nothing; $corpus stays as it was" >&2
    exit 1
  fi
  # both folders are in this tree, so the moves are renames
  old="build-fuzz/old-$t"
  rm -rf "$old"
  mv "$corpus" "$old"
  mv "$merged" "$corpus"
  rm -rf "$old"
  echo "fuzz_$t: $(ls "$corpus" | wc -l) inputs in $corpus"
done
