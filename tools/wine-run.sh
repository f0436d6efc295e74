#!/usr/bin/env bash
# Runs a Windows test program under Wine for ctest.  Now and then, with
# several Wine processes starting at once, Wine ends a program before its
# main() has run, silently and with a non-zero status: such a start (no
# output at all) is made again, at most twice, and said on stderr.  A
# program that printed anything keeps its status.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
   wine "$@" >"$out" 2>&1
   status=$?
   if [ $status -eq 0 ] || [ -s "$out" ] || [ $attempt -eq 3 ]; then
      cat "$out"
      exit $status
   fi
   echo "wine-run: $1 ended with status $status before printing anything; starting it again" >&2
done
