#!/usr/bin/env bash
# The idle cost of the Windows build under Wine, beside Wine's own notepad:
# setup.exe and notepad.exe run at the same time, each on an X server (Xvfb)
# and in a Wine prefix of its own, so that each has its own Wine server and
# services.  Each side's cost is that of every process of its prefix: CPU
# time (user and system) and wake-ups (voluntary context switches of all
# threads), from /proc, the median of three windows.
#
#   bash tools/bench-wine.sh [SECONDS]     (SECONDS per window, default 10)
#
# Needs the Windows build (bash tools/build-windows.sh).  Budget: setup.exe
# at most 0.1 points of a core and 20 wake-ups a second above notepad.
# Prints the figures, writes them to build-windows/bench-wine-figures.md and
# exits 1 when the budget is missed or nothing could be measured.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows
seconds=${1:-10}
[ -f "$out/setup.exe" ] && [ -d "$out/wine" ] || { echo "no Windows build: run tools/build-windows.sh" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
   for side in tool notepad; do
      [ -d "$work/$side/prefix" ] && WINEPREFIX=$work/$side/prefix wineserver -k 2>/dev/null || true
   done
   for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
   wait 2>/dev/null || true
   rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
hz=$(getconf CLK_TCK)

# An X server per side; its display number from -displayfd.
start_x() {
   local side=$1
   mkdir -p "$work/$side"
   Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$side/display" >/dev/null 2>&1 &
   pids+=($!)
   for _ in $(seq 100); do
      [ -s "$work/$side/display" ] && return 0
      sleep 0.1
   done
   echo "Xvfb did not start" >&2
   return 1
}

# Starts a Windows program on its side, in a copy of the build's prefix.
start_side() {
   local side=$1 display=$2; shift 2
   cp -a "$out/wine" "$work/$side/prefix"
   (cd "$work/$side" && DISPLAY=$display WINEPREFIX=$work/$side/prefix exec wine "$@" >/dev/null 2>&1) &
   pids+=($!)
}

# Waits until a window whose xwininfo line matches shows on the display.
wait_window() {
   local display=$1 pattern=$2
   for _ in $(seq 600); do
      DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q -- "$pattern" && return 0
      sleep 0.1
   done
   echo "no window matching '$pattern' on $display" >&2
   return 1
}

# "ticks wakeups own_ticks own_wakeups": of every process of a side's
# prefix, and of the program's own process (named PROGRAM) alone.
sample() {
   local prefix=$1 program=${2:-} ticks=0 wakeups=0 own_t=0 own_w=0 pid t w
   for pid in $(grep -lzx "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
      t=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }') || continue
      w=$(cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }')
      [ -n "$t" ] || continue
      ticks=$((ticks + t)); wakeups=$((wakeups + w))
      if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$program" ]; then
         own_t=$((own_t + t)); own_w=$((own_w + w))
      fi
   done
   echo "$ticks $wakeups $own_t $own_w"
}

# Waits until a side has settled after its start (Wine's services start
# with the first program): a second that costs less than 2 % of a core.
wait_settled() {
   local prefix=$1 a b
   for _ in $(seq 60); do
      read -r -a a <<<"$(sample "$prefix")"
      sleep 1
      read -r -a b <<<"$(sample "$prefix")"
      [ $(( (b[0] - a[0]) * 100 / hz )) -lt 2 ] && return 0
   done
   echo "$prefix did not settle within 60 s" >&2
   return 1
}

start_x tool
start_x notepad
tool_display=:$(cat "$work/tool/display")
notepad_display=:$(cat "$work/notepad/display")
cp "$out/setup.exe" "$out/setup.dat" "$work/tool/"
start_side tool "$tool_display" ./setup.exe
start_side notepad "$notepad_display" notepad.exe
wait_window "$tool_display" '450x322+'
wait_window "$notepad_display" 'Notepad'
wait_settled "$work/tool/prefix"
wait_settled "$work/notepad/prefix"

# One window, in % of a core and wake-ups a second: setup.exe with its Wine
# processes, notepad the same, their difference (the two sides measured at
# the same time share the machine's noise), then setup.exe's and notepad's
# own processes alone.
measure() {
   local t0 n0 t1 n1 start end
   start=$(date +%s.%N)
   read -r -a t0 <<<"$(sample "$work/tool/prefix" setup.exe)"
   read -r -a n0 <<<"$(sample "$work/notepad/prefix" notepad.exe)"
   sleep "$seconds"
   read -r -a t1 <<<"$(sample "$work/tool/prefix" setup.exe)"
   read -r -a n1 <<<"$(sample "$work/notepad/prefix" notepad.exe)"
   end=$(date +%s.%N)
   awk -v s="$(echo "$end - $start" | bc)" -v hz="$hz" \
       -v tc=$((t1[0] - t0[0])) -v tw=$((t1[1] - t0[1])) -v nc=$((n1[0] - n0[0])) -v nw=$((n1[1] - n0[1])) \
       -v oc=$((t1[2] - t0[2])) -v ow=$((t1[3] - t0[3])) -v pc=$((n1[2] - n0[2])) -v pw=$((n1[3] - n0[3])) \
       'function c(t) { return t / hz / s * 100 }
        BEGIN { printf "%.2f %.1f %.2f %.1f %.2f %.1f %.2f %.1f %.2f %.1f\n", c(tc), tw / s, c(nc), nw / s,
                       c(tc) - c(nc), (tw - nw) / s, c(oc), ow / s, c(pc), pw / s }'
}

rows=()
for i in 1 2 3; do
   rows+=("$(measure)")
   echo "window $i: ${rows[-1]}" >&2
done
# the median of each column
median() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{ print $c }' | sort -g | sed -n 2p; }
dc=$(median 5) dw=$(median 6)
cpu_ok=$(awk -v d="$dc" 'BEGIN { print (d <= 0.1 ? "yes" : "NO") }')
wake_ok=$(awk -v d="$dw" 'BEGIN { print (d <= 20 ? "yes" : "NO") }')

figures=$out/bench-wine-figures.md
{
   echo "| Idle under Wine (${seconds} s windows, median of 3) | % of a core | wake-ups/s |"
   echo "|---|---:|---:|"
   echo "| setup.exe with its Wine processes | $(median 1) | $(median 2) |"
   echo "| notepad.exe with its Wine processes | $(median 3) | $(median 4) |"
   echo "| difference (≤ 0.1, ≤ 20) | $dc $cpu_ok | $dw $wake_ok |"
   echo "| setup.exe's own process | $(median 7) | $(median 8) |"
   echo "| notepad.exe's own process | $(median 9) | $(median 10) |"
} | tee "$figures"
[ "$cpu_ok" = yes ] && [ "$wake_ok" = yes ]
