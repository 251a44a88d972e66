#!/usr/bin/env bash
# CPU time of playing a 20-second 640x360 H.264+AAC file headless through the desktop video
# player (frames taken at about 60 Hz, as the app does), against ffmpeg decoding the same file
# in real time. Target: the player uses at most 1.3 times ffmpeg's CPU time. Headless: no
# picture reaches a screen (bench/window_figures.sh and bench/player_screen.sh play in a
# window against the bare player).
# Also prints the median time from Play() to the first decoded frame.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target bench_play_vlc >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip.mp4"
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=640x360:rate=30:duration=20 \
  -f lavfi -i sine=frequency=440:duration=20 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clip"

# Prints the user+system CPU seconds of a command (children included).
cpu_seconds() {
  local TIMEFORMAT="%U %S"
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}'
}

player=$(cpu_seconds build/release/bench_play_vlc "$clip")
reference=$(cpu_seconds ffmpeg -nostdin -re -i "$clip" -f null -)
ratio=$(awk -v a="$player" -v b="$reference" 'BEGIN {printf "%.2f", a / b}')
echo "headless player: ${player} s CPU, ffmpeg -re: ${reference} s CPU, ratio ${ratio} (target <= 1.3)"
build/release/bench_play_vlc --first-frame 10 "$clip"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.3)}' || { echo "over the CPU target"; exit 1; }
