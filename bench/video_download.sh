#!/usr/bin/env bash
# The app's download of a video against curl, over loopback from rhymebox-cdn, side by side.
#
#   bench/video_download.sh [SIZES_MB] [ROUNDS]   (defaults: "50 100 200 400", 5 rounds)
#
# Serves files of random bytes and fetches each, in every round and in turns: with
# `curl -s -o FILE` into the same folder the app writes to, with curl followed by an fsync of its
# file (the app syncs before a file counts), with the app's download path (a video button on a
# 60 Hz frame loop, the video library following its download, CurlWeb streaming into the .part
# file on its download thread, synced and renamed into place), and with the same download given
# the file's size and SHA-256, as a content list with hashes does (the file is hashed as it is
# written, off the download's thread, and checked before it counts). The app's time is the transfer: from the tap until its request is done
# (synced and renamed); the button turns playable 0.5 s later, as the library waits, and that
# time is shown apart. Prints per size the medians with their spread (min-max) and, from the
# runs of each round taken as a pair: the app's time against curl+fsync's (target: at most
# 1.05x at every size; a fixed cost on each download shows most at the small ones) and the cost
# of hashing against the plain download (target: at most 5 %). Also the peak RSS
# above the idle RSS before the tap (target: under 30 MB, flat across sizes) and the longest
# frame while the download runs and finishes (target: under 33 ms; the frame loop has no
# renderer, so this is the download's own share of a frame). Then a resume: the CDN cuts the
# 200 MB file at half, the app tries again, and the CDN's log gives the bytes sent the second
# time (target: at most 51 % of the file).
#
# BENCH_CPUS=LIST pins the clients (curl and the app) to those CPUs, BENCH_CDN_CPUS=LIST the
# server (taskset -c LIST); on a shared machine give each a few otherwise idle CPUs.
set -euo pipefail
cd "$(dirname "$0")/.."

SIZES=${1:-"50 100 200 400"}
ROUNDS=${2:-5}

cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox-cdn bench_video_download >/dev/null
BIN=build/release

source bench/cdn.sh
bench_workdir

mkdir -p "$WORK/root/videos"
start_cdn "$BIN" "$WORK/root"
PREFIX="http://127.0.0.1:$PORT"

PIN=()
[ -n "${BENCH_CPUS:-}" ] && PIN=(taskset -c "$BENCH_CPUS")
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN{printf "%.3f", b - a}'; }

: >"$WORK/runs"
for mb in $SIZES; do
  file=$WORK/root/videos/bench.mp4
  head -c "$((mb * 1024 * 1024))" /dev/urandom >"$file"
  digest=$(sha256sum "$file" | cut -d' ' -f1)
  bytes=$(stat -c %s "$file")
  for round in $(seq "$ROUNDS"); do
    rm -f "$WORK/curl.out"
    s=$("${PIN[@]}" curl -s -o "$WORK/curl.out" -w '%{time_total}' "$PREFIX/videos/bench.mp4")
    echo "$mb $round curl $s" >>"$WORK/runs"
    rm -f "$WORK/curl.out"
    t0=$(now)
    "${PIN[@]}" curl -s -o "$WORK/curl.out" "$PREFIX/videos/bench.mp4"
    sync "$WORK/curl.out"
    echo "$mb $round sync $(since "$t0")" >>"$WORK/runs"
    rm -f "$WORK/curl.out"
    # Plain and hashed take turns going first.
    kinds="plain hashed"
    [ $((round % 2)) -eq 0 ] && kinds="hashed plain"
    for kind in $kinds; do
      rm -rf "$WORK/data"
      check=()
      [ "$kind" = hashed ] && check=("$bytes" "$digest")
      "${PIN[@]}" "$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" "${check[@]}" \
        >"$WORK/app.out" 2>/dev/null
      cmp -s "$file" "$WORK/data/PlayLocalFolder/bench/bench.mp4" || { echo "the saved file differs from the served one ($kind)" >&2; exit 1; }
      sed -n "s/.*transfer \([0-9.]*\) s, playable \([0-9.]*\) s.*idle RSS \([0-9.]*\) MB, peak RSS \([0-9.]*\) MB, longest frame \([0-9.]*\) ms.*/$mb $round $kind \1 \3 \4 \5 \2/p" \
        "$WORK/app.out" >>"$WORK/runs"
    done
  done
done
rm -rf "$WORK/data"

python3 - "$WORK/runs" <<'PY'
import collections, statistics, sys

runs = collections.defaultdict(dict)  # (mb, round) -> kind -> fields
for line in open(sys.argv[1]):
    mb, rnd, kind, *rest = line.split()
    runs[(int(mb), int(rnd))][kind] = [float(x) for x in rest]
sizes = sorted({mb for mb, _ in runs})

def spread(values, unit="s", digits=3):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f}) {unit}"

print(f"{len(runs) // len(sizes)} rounds per size; median (min-max); ratios from the runs of each round")
for mb in sizes:
    rounds = [r for (m, _), r in runs.items() if m == mb]
    col = lambda kind, i=0: [r[kind][i] for r in rounds]
    app_of_curl = [r["plain"][0] / r["curl"][0] for r in rounds]
    app_of_sync = [r["plain"][0] / r["sync"][0] for r in rounds]
    hash_cost = [100 * (r["hashed"][0] - r["plain"][0]) / r["plain"][0] for r in rounds]
    above = [r[k][2] - r[k][1] for r in rounds for k in ("plain", "hashed")]
    longest = max(r[k][3] for r in rounds for k in ("plain", "hashed"))
    time_ok = statistics.median(app_of_sync) <= 1.05
    hash_ok = statistics.median(hash_cost) <= 5
    print(f"{mb:4d} MB  curl {spread(col('curl'))}  curl+fsync {spread(col('sync'))}")
    print(f"         app {spread(col('plain'))}  hashed {spread(col('hashed'))}"
          f"  playable {spread(col('plain', 4))}")
    print(f"         app/curl {spread(app_of_curl, 'x', 2)}  app/(curl+fsync) {spread(app_of_sync, 'x', 2)}"
          f"  time {'ok' if time_ok else 'OVER'}")
    print(f"         hash cost {spread(hash_cost, '%', 1)}  hash {'ok' if hash_ok else 'OVER'}")
    print(f"         peak RSS above idle {max(above):.1f} MB  memory {'ok' if max(above) <= 30 else 'OVER'}"
          f"  longest frame {longest:.1f} ms  frames {'ok' if longest <= 33 else 'OVER'}")
PY

# Resume after a cut at half of 200 MB: the second run asks only for the rest.
bench_cleanup_cdn() { kill "$CDN_PID" 2>/dev/null || true; wait "$CDN_PID" 2>/dev/null || true; CDN_PID=""; }
file=$WORK/root/videos/bench.mp4
head -c "$((200 * 1024 * 1024))" /dev/urandom >"$file"
SIZE=$(stat -c %s "$file")
bench_cleanup_cdn
"${CDN_PIN[@]}" "$BIN/rhymebox-cdn" --port "$PORT" --cut-after "$((SIZE / 2))" "$WORK/root" >"$WORK/cdn.out" 2>/dev/null &
CDN_PID=$!
for _ in $(seq 100); do [ -s "$WORK/cdn.out" ] && break; sleep 0.05; done
rm -rf "$WORK/data"
"$BIN/bench_video_download" "$PREFIX" videos/bench.mp4 "$WORK/data" >"$WORK/cut.out" || true
bench_cleanup_cdn
: >"$WORK/cdn.out"
"${CDN_PIN[@]}" "$BIN/rhymebox-cdn" --port "$PORT" --log "$WORK/root" >"$WORK/cdn.out" 2>"$WORK/cdn.log" &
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
