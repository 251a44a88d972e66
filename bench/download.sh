#!/usr/bin/env bash
# Download speed and memory of CurlWeb against curl itself, over loopback from rhymebox-cdn.
#
#   bench/download.sh [SIZE_MB] [RUNS]      (defaults: 200 MB, 5 runs; the best run counts)
#
# Builds the release preset, serves a file of random bytes and fetches it with
# `curl -s -o /dev/null`, then with bench_download_curlweb polling every 1 ms and every 16 ms
# (a 60 Hz frame). Prints wall time and peak RSS of each, and checks the targets: within 5% of
# curl's time, peak memory under 1.05 x the file + 30 MB. For reference it also times curl
# writing into a file in memory (/dev/shm), which like CurlWeb has to fill fresh pages; curl
# into /dev/null keeps nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

SIZE_MB=${1:-200}
RUNS=${2:-5}

# Figures only: warnings are the dev build's business, so a stricter compiler in the
# optimised build does not stop a measurement.
cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox-cdn bench_download_curlweb >/dev/null
BIN=build/release

source bench/cdn.sh
bench_workdir

mkdir "$WORK/root"
head -c "$((SIZE_MB * 1024 * 1024))" /dev/urandom >"$WORK/root/video.mp4"
FILE_BYTES=$(stat -c %s "$WORK/root/video.mp4")

start_cdn "$BIN" "$WORK/root"
URL="http://127.0.0.1:$PORT/video.mp4"

# Runs a command RUNS times under /usr/bin/time; prints "best_seconds peak_kb".
measure() {
  local best="" peak=0
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >"$WORK/last.out"
    read -r secs kb <"$WORK/time"
    if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$secs; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

echo "file: $FILE_BYTES bytes, best of $RUNS runs, served by rhymebox-cdn on $URL"
read -r CURL_S CURL_KB < <(measure curl -s -o /dev/null "$URL")
SHM_FILE=$(mktemp -p /dev/shm rhymebox-bench-XXXXXX)
read -r SHM_S SHM_KB < <(measure curl -s -o "$SHM_FILE" "$URL")
rm -f "$SHM_FILE"
read -r FAST_S FAST_KB < <(measure "$BIN/bench_download_curlweb" "$URL" 1)
FAST_LINE=$(cat "$WORK/last.out")
read -r FRAME_S FRAME_KB < <(measure "$BIN/bench_download_curlweb" "$URL" 16)
FRAME_LINE=$(cat "$WORK/last.out")

LIMIT_KB=$(awk -v b="$FILE_BYTES" 'BEGIN{printf "%d", (1.05 * b + 30 * 1024 * 1024) / 1024}')
report() {  # name seconds kb
  awk -v n="$1" -v s="$2" -v kb="$3" -v cs="$CURL_S" -v lim="$LIMIT_KB" 'BEGIN{
    printf "%-22s %7.2f s  %6.1f%% of curl  peak RSS %7.1f MB (limit %.1f MB)%s\n",
      n, s, 100 * s / cs, kb / 1024, lim / 1024,
      (n == "curl" ? "" : ((s <= 1.05 * cs ? "  time ok" : "  time OVER") (kb <= lim ? ", memory ok" : ", memory OVER")))}'
}
report "curl" "$CURL_S" "$CURL_KB"
report "(curl into /dev/shm)" "$SHM_S" "$SHM_KB" | sed 's/  time .*//'
report "CurlWeb, poll 1 ms" "$FAST_S" "$FAST_KB"
report "CurlWeb, poll 16 ms" "$FRAME_S" "$FRAME_KB"
echo "  $FAST_LINE"
echo "  $FRAME_LINE"
