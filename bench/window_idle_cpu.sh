#!/usr/bin/env bash
# CPU use of the idle home screen in a real window: the release program in a 1280 x 720
# window under Xvfb (SDL's software renderer), with 12 and with 500 videos, left alone for
# SECONDS once the main screen has been shown for a second (birds and clouds drifting).
# Target: at most 3 % of one core. bench/idle_cpu.sh is the headless counterpart.
#
#   bench/window_idle_cpu.sh [SECONDS] [ROUNDS]      (default 10 s, 1 round)
#
# RHYMEBOX_BINS="before=PATH after=PATH" measures several builds side by side, in turns.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_IDLE=${1:-10}
ROUNDS=${2:-1}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox >/dev/null
BINS=${RHYMEBOX_BINS:-app=build/release/rhymebox}

source bench/xvfb.sh
start_window_bench
source bench/offline.sh

TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Prints the percentage of one core that BINARY uses idle with CATALOGUE.
idle() {
  local data="$WORK/data-$RANDOM$RANDOM" line pid start end t0 t1
  coproc RUN { exec "$1" --size 1280x720 --assets "$WORK/$2" --data-dir "$data" "${OFFLINE[@]}" --trace - \
    --quit-after $((SECONDS_IDLE + 60)) 2>/dev/null; }
  pid=$RUN_PID
  while IFS= read -r line <&"${RUN[0]}"; do
    case $line in *'"scene_shown"'*'"MainScene"'*) break ;; esac
  done
  # The rest of the trace goes nowhere, so that a full pipe never stalls the program.
  local drain
  exec {drain}<&"${RUN[0]}"
  cat <&"$drain" >/dev/null &
  exec {drain}<&-
  sleep 1
  start=$(cpu_ticks "$pid"); t0=$EPOCHREALTIME
  sleep "$SECONDS_IDLE"
  end=$(cpu_ticks "$pid"); t1=$EPOCHREALTIME
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$data"
  awk -v a="$start" -v b="$end" -v t0="$t0" -v t1="$t1" -v hz="$TICKS" \
    'BEGIN {printf "%.2f", 100 * (b - a) / hz / (t1 - t0)}'
}

declare -A results
for _ in $(seq "$ROUNDS"); do
  for bin in $BINS; do
    for catalogue in c12 c500; do
      results["${bin%%=*} $catalogue"]+="$(idle "${bin#*=}" "$catalogue") "
    done
  done
done
status=0
for bin in $BINS; do
  for catalogue in c12 c500; do
    values=${results["${bin%%=*} $catalogue"]}
    awk -v v="$values" -v n="${bin%%=*}" -v c="${catalogue#c}" 'BEGIN {
      k = split(v, a, " "); s = 0; for (i = 1; i <= k; i++) s += a[i];
      printf "%s, %s videos: %.2f %% of one core (runs: %s; target <= 3 %%)\n", n, c, s / k, v
      exit (s / k <= 3) ? 0 : 1 }' || status=1
  done
done
exit $status
