#!/usr/bin/env bash
# CPU use of the idle home screen: the real program headless, left alone for 5 seconds after
# start-up. Target: under 2 % of one core.
#
#   bench/idle_cpu.sh [SECONDS]      (default 5)
#
# Builds the release preset, starts `rhymebox --headless --quit-after N+1` with a fresh data
# dir, and reads the process's user + system time from /proc/PID/stat one second after start
# (start-up done) and again SECONDS later.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_IDLE=${1:-5}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox >/dev/null
BIN=build/release/rhymebox

DATA=$(mktemp -d)
PID=""
cleanup() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$DATA"
}
trap cleanup EXIT

TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

"$BIN" --headless --data-dir "$DATA" --quit-after $((SECONDS_IDLE + 2)) >/dev/null 2>&1 &
PID=$!
sleep 1
START=$(cpu_ticks "$PID")
T0=$(date +%s.%N)
sleep "$SECONDS_IDLE"
END=$(cpu_ticks "$PID")
T1=$(date +%s.%N)
wait "$PID" || true
PID=""

awk -v a="$START" -v b="$END" -v t0="$T0" -v t1="$T1" -v hz="$TICKS" 'BEGIN {
  cpu = (b - a) / hz; wall = t1 - t0; pct = 100 * cpu / wall;
  printf "idle home screen: %.3f s CPU over %.2f s = %.2f %% of one core (target < 2 %%)\n", cpu, wall, pct;
  exit pct < 2 ? 0 : 1
}'
