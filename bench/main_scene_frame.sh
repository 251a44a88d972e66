#!/usr/bin/env bash
# The real home screen's frame with 12 and with 500 videos (bench/main_scene_frame.cpp), and
# the ratio of the two. Target: 2 ms a frame with 500 videos. Headless frames run back to back,
# with no present, no event polling and no 60 Hz pacing: the engine's and the renderer's own
# work only (bench/window_figures.sh measures the window).
#
#   bench/main_scene_frame.sh [EXTRA BENCHMARK ARGUMENTS]
#
# RHYMEBOX_FRAME_BINS="before=PATH after=PATH" runs several builds of the benchmark in turns.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target bench_main_scene_frame >/dev/null
BINS=${RHYMEBOX_FRAME_BINS:-app=build/release/bench_main_scene_frame}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bench/make_catalogue.sh "$WORK/c12" 12
bench/make_catalogue.sh "$WORK/c500" 500
for bin in $BINS; do
  for catalogue in c12 c500; do
    ms=$(SDL_AUDIODRIVER=dummy "${bin#*=}" --assets "$WORK/$catalogue" --benchmark_format=json "$@" 2>/dev/null |
      jq '.benchmarks[0].real_time')
    echo "${bin%%=*} ${catalogue#c} $ms"
  done
done | awk '{ms[$1 " " $2] = $3; printf "%s, %s videos: %.3f ms a frame (headless, back to back)\n", $1, $2, $3; names[$1] = 1}
  END { for (n in names) printf "%s: 500 / 12 videos = %.2fx\n", n, ms[n " 500"] / ms[n " 12"] }'
