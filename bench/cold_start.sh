#!/usr/bin/env bash
# Cold start: the time from starting the program to its first drawn frame (the start-up
# scene) and to the first frame of the main screen, in a 1280 x 720 window under Xvfb
# (software renderer) and headless, with 12 and with LARGE videos (default 5,000), beside a
# bare SDL program that opens a window (or a surface) and presents one frame. Also the peak memory (VmHWM) two
# seconds after the main screen is shown. Each figure is the median of RUNS starts, the
# configurations taking turns so that a busy machine disturbs them alike. A first start has a
# fresh data dir; a warm start ("warm-" configurations) is the second start over the same data
# dir, the first one's files already made. The content host refuses at once (no network).
#
#   bench/cold_start.sh [RUNS] [LARGE]      (default 7 runs, 5000 videos)
#
# RHYMEBOX_BINS="before=PATH after=PATH" times several builds of the program side by side.
# SDL_AUDIODRIVER= (set and empty) starts the window as a desktop does, trying the real sound
# drivers before the dummy one (here: ALSA, which finds no device).
#
# Targets: first frame <= 2x bare; main screen <= 250 ms in a window, <= 100 ms headless;
# LARGE videos <= 1.3x the time of 12 and <= +30 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-7}
LARGE=${2:-5000}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox bench_bare_window >/dev/null
BINS=${RHYMEBOX_BINS:-app=build/release/rhymebox}
BARE=build/release/bench_bare_window

source bench/xvfb.sh
start_window_bench
[ -d "$WORK/c$LARGE" ] || bench/make_catalogue.sh "$WORK/c$LARGE" "$LARGE"
source bench/offline.sh

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# Runs a command whose stdout is a trace (or the bare program's "frame"); prints
# "FIRST_MS MAIN_MS RSS_MB".
measure() {
  local t0 first="" main="" line pid rss
  t0=$(now_us)
  coproc RUN { exec "$@" 2>/dev/null; }
  pid=$RUN_PID
  while IFS= read -r line <&"${RUN[0]}"; do
    case $line in
      frame) first=$(now_us); main=$first; break ;;
      *'"scene_shown"'*'"StartupScene"'*) first=$(now_us) ;;
      *'"scene_shown"'*'"MainScene"'*) main=$(now_us); break ;;
    esac
  done
  sleep 2
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$first" ] || [ -z "$main" ]; then echo "nan nan 0"; return; fi
  echo "$(( (first - t0) / 1000 )) $(( (main - t0) / 1000 )) $(( rss / 1024 ))"
}

app() {  # BINARY MODE CATALOGUE [warm]
  local data="$WORK/data-$RANDOM$RANDOM"
  local mode=()
  [ "$2" = headless ] && mode=(--headless --size 1280x720)
  [ "$2" = window ] && mode=(--size 1280x720)
  local run=("$1" "${mode[@]}" --assets "$WORK/$3" --data-dir "$data" "${OFFLINE[@]}" --trace -
    --quit-after 30)
  [ "${4:-}" = warm ] && measure "${run[@]}" >/dev/null
  measure "${run[@]}"
  rm -rf "$data"
}

declare -A results
CONFIGS="bare-window bare-headless"
for bin in $BINS; do
  label=${bin%%=*}
  CONFIGS+=" $label:window-12 $label:window-$LARGE $label:headless-12 $label:headless-$LARGE"
  CONFIGS+=" $label:warm-window-12 $label:warm-window-$LARGE"
done
path_of() { local bin; for bin in $BINS; do [ "${bin%%=*}" = "$1" ] && echo "${bin#*=}"; done; }
for _ in $(seq "$RUNS"); do
  for config in $CONFIGS; do
    case $config in
      bare-window) r=$(measure "$BARE") ;;
      bare-headless) r=$(measure "$BARE" --headless) ;;
      *:warm-*)
        what=${config#*:warm-}
        r=$(app "$(path_of "${config%%:*}")" "${what%-*}" "c${what#*-}" warm)
        ;;
      *)
        what=${config#*:}
        r=$(app "$(path_of "${config%%:*}")" "${what%-*}" "c${what#*-}")
        ;;
    esac
    results[$config]+="$r"$'\n'
  done
done

median() {  # COLUMN CONFIG
  printf '%s' "${results[$2]}" | awk -v c="$1" 'NF {print $c}' | sort -n |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

bw=$(median 1 bare-window); bh=$(median 1 bare-headless)
printf '%-22s %10s %10s %8s %10s %10s\n' config first_ms main_ms rss_mb first/bare main/bare
for config in $CONFIGS; do
  f=$(median 1 "$config"); m=$(median 2 "$config"); r=$(median 3 "$config")
  b=$bw; [[ $config == *headless* ]] && b=$bh
  awk -v c="$config" -v f="$f" -v m="$m" -v r="$r" -v b="$b" \
    'BEGIN {printf "%-22s %10.0f %10.0f %8.0f %9.1fx %9.1fx\n", c, f, m, r, f / b, m / b}'
done
for bin in $BINS; do
  for mode in window headless warm-window; do
    c="${bin%%=*}:$mode"
    awk -v a="$(median 2 "$c-12")" -v b="$(median 2 "$c-$LARGE")" -v n="$LARGE" \
        -v ra="$(median 3 "$c-12")" -v rb="$(median 3 "$c-$LARGE")" -v m="$c" \
      'BEGIN {printf "%s: %d videos take %.2fx the time of 12 and %+.0f MB\n", m, n, b / a, rb - ra}'
  done
done
if [ "$(wc -w <<<"$BINS")" -ge 2 ]; then
  set -- $BINS
  a=${1%%=*}; b=${2%%=*}
  for what in window-12 window-$LARGE headless-12 headless-$LARGE; do
    awk -v x="$(median 2 "$a:$what")" -v y="$(median 2 "$b:$what")" -v w="$what" -v a="$a" -v b="$b" \
      'BEGIN {printf "main screen %s: %s / %s = %.2f\n", w, b, a, y / x}'
  done
fi
