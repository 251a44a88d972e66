#!/usr/bin/env bash
# Start-up with a cached more-apps catalogue of 3 and of 1,000 apps (bench/promo_catalogue.cpp):
# time to the main screen, time until the catalogue is shown, and the longest frame while it
# loads. Each figure is the median of RUNS runs. Target: no frame over 16 ms while loading.
#
#   bench/promo_catalogue.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target bench_promo_catalogue >/dev/null
PICTURES=build/demo-content/tz/rhymes/android/hindi/moreapps
# Only the pictures are needed: any port the demo content was made for will do.
[ -n "$(ls "$PICTURES"/*_promo.png 2>/dev/null)" ] || tools/make-demo-content >/dev/null
for apps in 3 1000; do
  for _ in $(seq "$RUNS"); do
    SDL_AUDIODRIVER=dummy build/release/bench_promo_catalogue --apps "$apps" --pictures "$PICTURES" 2>/dev/null
  done | jq -s --argjson apps "$apps" '
    def median: sort | .[length / 2 | floor];
    {apps: $apps,
     to_main_scene_ms: (map(.to_main_scene_ms) | median),
     to_catalogue_shown_ms: (map(.to_catalogue_shown_ms) | median),
     longest_frame_ms: (map(.longest_frame_ms) | median),
     worst_longest_frame_ms: (map(.longest_frame_ms) | max),
     frames_over_16ms: (map(.frames_over_16ms) | max),
     longest_frame_after_ms: (map(.longest_frame_after_ms) | median),
     worst_longest_frame_after_ms: (map(.longest_frame_after_ms) | max),
     longest_loader_slice_ms: (map(.longest_loader_slice_ms) | median),
     worst_loader_slice_ms: (map(.longest_loader_slice_ms) | max)}' -c
done
