#!/usr/bin/env bash
# The app's download of a video against curl, over loopback from rhymebox-cdn.
#
#   bench/video_download.sh [SIZE_MB] [RUNS]      (defaults: 200 MB, 3 runs; the best run counts)
#
# Serves a file of random bytes and fetches it with `curl -s -o /dev/null` and with the app's
# download routine (a video button on a 60 Hz frame loop, CurlWeb, the whole body held in
# memory, then written and renamed into place). Prints the transfer time against curl (target:
# within 5 %) and the peak RSS (target: under 1.05 x the file + 30 MB).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZE_MB=${1:-200}
RUNS=${2:-3}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox-cdn bench_video_download >/dev/null
BIN=build/release

source bench/cdn.sh
bench_workdir

mkdir -p "$WORK/root/videos"
head -c "$((SIZE_MB * 1024 * 1024))" /dev/urandom >"$WORK/root/videos/bench.mp4"
FILE_BYTES=$(stat -c %s "$WORK/root/videos/bench.mp4")
start_cdn "$BIN" "$WORK/root"
PREFIX="http://127.0.0.1:$PORT"

best_curl=""
for _ in $(seq "$RUNS"); do
  s=$(curl -s -o /dev/null -w '%{time_total}' "$PREFIX/videos/bench.mp4")
  if [ -z "$best_curl" ] || awk -v a="$s" -v b="$best_curl" 'BEGIN{exit !(a<b)}'; then best_curl=$s; fi
done

best_app="" best_line="" peak=0
for _ in $(seq "$RUNS"); do
  rm -rf "$WORK/data"
  /usr/bin/time -f "%M" -o "$WORK/time" "$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" >"$WORK/app.out"
  cmp -s "$WORK/root/videos/bench.mp4" "$WORK/data/PlayLocalFolder/bench/bench.mp4" || { echo "the saved file differs from the served one" >&2; exit 1; }
  s=$(sed -n 's/.*transfer \([0-9.]*\) s.*/\1/p' "$WORK/app.out")
  kb=$(cat "$WORK/time")
  [ "$kb" -gt "$peak" ] && peak=$kb
  if [ -z "$best_app" ] || awk -v a="$s" -v b="$best_app" 'BEGIN{exit !(a<b)}'; then best_app=$s; best_line=$(cat "$WORK/app.out"); fi
done

LIMIT_KB=$(awk -v b="$FILE_BYTES" 'BEGIN{printf "%d", (1.05 * b + 30 * 1024 * 1024) / 1024}')
echo "file: $FILE_BYTES bytes from rhymebox-cdn, best of $RUNS runs"
awk -v c="$best_curl" -v a="$best_app" -v kb="$peak" -v lim="$LIMIT_KB" 'BEGIN{
  printf "curl -o /dev/null   %7.3f s\n", c
  printf "app download        %7.3f s  %6.1f%% of curl%s\n", a, 100 * a / c, (a <= 1.05 * c ? "  time ok" : "  time OVER")
  printf "peak RSS            %7.1f MB (limit %.1f MB)%s\n", kb / 1024, lim / 1024, (kb <= lim ? "  memory ok" : "  memory OVER")}'
echo "  $best_line"
