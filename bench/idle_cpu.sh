#!/usr/bin/env bash
# CPU use of the idle home screen: the real program headless (no picture reaches a screen;
# bench/window_figures.sh measures the window), left alone for 5 seconds once the main screen
# is up. Target: under 2 % of one core.
#
#   bench/idle_cpu.sh [SECONDS]      (default 5)
#
# Builds the release preset, starts `rhymebox --headless` with a fresh data dir and a content
# host that refuses at once, and reads the process's user + system time from /proc/PID/stat
# when its trace shows the main screen and again SECONDS later.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_IDLE=${1:-5}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox >/dev/null
BIN=build/release/rhymebox

source bench/offline.sh
DATA=$(mktemp -d)
PID=""
cleanup() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$DATA"
}
trap cleanup EXIT

TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

coproc RUN { exec "$BIN" --headless --data-dir "$DATA" "${OFFLINE[@]}" --trace - \
  --quit-after $((SECONDS_IDLE + 60)) 2>/dev/null; }
PID=$RUN_PID
shown=""
while IFS= read -r line <&"${RUN[0]}"; do
  case $line in *'"scene_shown"'*'"MainScene"'*) shown=1; break ;; esac
done
[ -n "$shown" ] || { echo "idle_cpu: the main screen never showed"; exit 1; }
# The rest of the trace goes nowhere, so that a full pipe never stalls the program.
exec {drain}<&"${RUN[0]}"
cat <&"$drain" >/dev/null &
exec {drain}<&-
START=$(cpu_ticks "$PID")
T0=$(date +%s.%N)
sleep "$SECONDS_IDLE"
END=$(cpu_ticks "$PID")
T1=$(date +%s.%N)

awk -v a="$START" -v b="$END" -v t0="$T0" -v t1="$T1" -v hz="$TICKS" 'BEGIN {
  cpu = (b - a) / hz; wall = t1 - t0; pct = 100 * cpu / wall;
  printf "idle home screen, headless: %.3f s CPU over %.2f s = %.2f %% of one core (target < 2 %%)\n", cpu, wall, pct;
  exit pct < 2 ? 0 : 1
}'
