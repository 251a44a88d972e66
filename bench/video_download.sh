#!/usr/bin/env bash
# The app's download of a video against curl, over loopback from rhymebox-cdn, side by side.
#
#   bench/video_download.sh [SIZES_MB] [RUNS]    (defaults: "50 100 200 400", 3 runs; best counts)
#
# Serves files of random bytes and fetches each with `curl -s -o FILE` into the same folder the
# app writes to, and with the app's download path (a video button on a 60 Hz frame loop,
# CurlWeb streaming into the .part file on a worker, synced and renamed into place). Prints
# per size: the app's transfer time against curl's (target: within 5 % at 200 MB), the peak
# RSS above the idle RSS before the tap (target: under 30 MB, flat across sizes) and the
# longest frame while the download runs and finishes (target: under 33 ms). The same runs also
# fetch each file with its size and SHA-256 named, as a content list with hashes does: the body
# is hashed as it arrives and checked before the file counts (target: at most 5 % more transfer
# time than the plain download, best against best). Then a resume: the
# CDN cuts the 200 MB file at half, the app tries again, and the CDN's log gives the bytes sent
# the second time (target: at most 51 % of the file).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZES=${1:-"50 100 200 400"}
RUNS=${2:-3}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox-cdn bench_video_download >/dev/null
BIN=build/release

source bench/cdn.sh
bench_workdir

mkdir -p "$WORK/root/videos"
start_cdn "$BIN" "$WORK/root"
PREFIX="http://127.0.0.1:$PORT"

faster() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a<b)}'; }

printf "%-7s %9s %11s %9s %8s %9s %9s %10s %10s %9s %12s\n" size curl "curl+fsync" app "of curl" hashed "hash cost" "idle RSS" "peak RSS" "above" "longest frame"
for mb in $SIZES; do
  file=$WORK/root/videos/bench.mp4
  head -c "$((mb * 1024 * 1024))" /dev/urandom >"$file"
  best_curl="" best_sync="" best_app="" best_hashed="" peak_above=0 idle="" peak="" longest=0
  digest=$(sha256sum "$file" | cut -d' ' -f1)
  bytes=$(stat -c %s "$file")
  for _ in $(seq "$RUNS"); do
    rm -f "$WORK/curl.out"
    s=$(curl -s -o "$WORK/curl.out" -w '%{time_total}' "$PREFIX/videos/bench.mp4")
    if [ -z "$best_curl" ] || faster "$s" "$best_curl"; then best_curl=$s; fi
    rm -f "$WORK/curl.out"
    # The app syncs the file before it counts as downloaded; curl -o does not. For reference:
    # curl followed by an fsync of its file.
    t0=$(date +%s.%N)
    curl -s -o "$WORK/curl.out" "$PREFIX/videos/bench.mp4"
    sync "$WORK/curl.out"
    t1=$(date +%s.%N)
    s=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b - a}')
    if [ -z "$best_sync" ] || faster "$s" "$best_sync"; then best_sync=$s; fi
    rm -f "$WORK/curl.out"
    rm -rf "$WORK/data"
    "$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" >"$WORK/app.out"
    cmp -s "$file" "$WORK/data/PlayLocalFolder/bench/bench.mp4" || { echo "the saved file differs from the served one" >&2; exit 1; }
    read -r t i p f < <(sed -n 's/.*transfer \([0-9.]*\) s.*idle RSS \([0-9.]*\) MB, peak RSS \([0-9.]*\) MB, longest frame \([0-9.]*\) ms.*/\1 \2 \3 \4/p' "$WORK/app.out")
    if [ -z "$best_app" ] || faster "$t" "$best_app"; then best_app=$t; fi
    above=$(awk -v p="$p" -v i="$i" 'BEGIN{printf "%.1f", p - i}')
    if faster "$peak_above" "$above"; then peak_above=$above; idle=$i; peak=$p; fi
    if faster "$longest" "$f"; then longest=$f; fi
    rm -rf "$WORK/data"
    "$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" "$bytes" "$digest" >"$WORK/hashed.out"
    cmp -s "$file" "$WORK/data/PlayLocalFolder/bench/bench.mp4" || { echo "the checked file differs from the served one" >&2; exit 1; }
    t=$(sed -n 's/.*transfer \([0-9.]*\) s.*/\1/p' "$WORK/hashed.out")
    if [ -z "$best_hashed" ] || faster "$t" "$best_hashed"; then best_hashed=$t; fi
  done
  rm -rf "$WORK/data"
  awk -v mb="$mb" -v c="$best_curl" -v cs="$best_sync" -v a="$best_app" -v h="$best_hashed" -v i="$idle" -v p="$peak" -v d="$peak_above" -v f="$longest" 'BEGIN{
    printf "%4d MB %8.3fs %10.3fs %8.3fs %7.1f%% %8.3fs %8.1f%% %7.1f MB %7.1f MB %6.1f MB %9.1f ms%s%s%s%s\n", mb, c, cs, a, 100 * a / c, h, 100 * (h - a) / a, i, p, d, f,
      (mb == 200 ? (a <= 1.05 * c ? "  time ok" : "  time OVER") : ""), (h <= 1.05 * a ? "  hash ok" : "  hash OVER"),
      (d <= 30 ? "  memory ok" : "  memory OVER"), (f <= 33 ? "  frames ok" : "  frames OVER")}'
done

# Resume after a cut at half of 200 MB: the second run asks only for the rest.
bench_cleanup_cdn() { kill "$CDN_PID" 2>/dev/null || true; wait "$CDN_PID" 2>/dev/null || true; CDN_PID=""; }
file=$WORK/root/videos/bench.mp4
head -c "$((200 * 1024 * 1024))" /dev/urandom >"$file"
SIZE=$(stat -c %s "$file")
bench_cleanup_cdn
"$BIN/rhymebox-cdn" --port "$PORT" --cut-after "$((SIZE / 2))" "$WORK/root" >"$WORK/cdn.out" 2>/dev/null &
CDN_PID=$!
for _ in $(seq 100); do [ -s "$WORK/cdn.out" ] && break; sleep 0.05; done
rm -rf "$WORK/data"
"$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" >"$WORK/cut.out" || true
bench_cleanup_cdn
: >"$WORK/cdn.out"
"$BIN/rhymebox-cdn" --port "$PORT" --log "$WORK/root" >"$WORK/cdn.out" 2>"$WORK/cdn.log" &
CDN_PID=$!
for _ in $(seq 100); do [ -s "$WORK/cdn.out" ] && break; sleep 0.05; done
"$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" >"$WORK/resume.out"
cmp -s "$file" "$WORK/data/PlayLocalFolder/bench/bench.mp4" || { echo "the resumed file differs from the served one" >&2; exit 1; }
sleep 0.2
sent=$(sed -n 's/.* bytes=\([0-9]*\)$/\1/p' "$WORK/cdn.log" | awk '{s += $1} END {print s + 0}')
line=$(grep 'GET /videos/bench.mp4' "$WORK/cdn.log" | tail -n 1)
awk -v s="$sent" -v n="$SIZE" -v l="$line" 'BEGIN{
  printf "resume after a cut at 50 %% of %d bytes: %d bytes fetched the second time (%.1f%%)%s\n  cdn: %s\n",
    n, s, 100 * s / n, (s <= 0.51 * n ? "  ok" : "  OVER"), l}'
