#!/usr/bin/env bash
# Download speed and memory of the app's download path against curl itself, over loopback
# from rhymebox-cdn: CurlWeb's Download streams the body into a partial file, syncs it and
# moves it into place, polled every 16 ms (a 60 Hz frame); curl writes the same file with
# `curl -s -o FILE` and then syncs it (`sync FILE`). Each run is a pair, the two taking turns;
# medians and spread are reported.
#
#   bench/download.sh [SIZE_MB] [RUNS]      (defaults: 200 MB, 5 pairs)
#
# Targets: the app's time at most 1.05x curl's (median of the pairs' ratios), and peak memory
# flat: under 64 MB whatever the size. For reference it also times CurlWeb's Get of the same
# URL into memory against `curl -s -o /dev/null` (the best of the runs).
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

mkdir "$WORK/root" "$WORK/out"
head -c "$((SIZE_MB * 1024 * 1024))" /dev/urandom >"$WORK/root/video.mp4"
FILE_BYTES=$(stat -c %s "$WORK/root/video.mp4")

start_cdn "$BIN" "$WORK/root"
URL="http://127.0.0.1:$PORT/video.mp4"

# Runs a command once under /usr/bin/time with a fresh output file; prints "seconds peak_kb".
timed() {
  rm -f "$WORK/out/"*
  /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >"$WORK/last.out"
  cat "$WORK/time"
}

OUT="$WORK/out/video.mp4"
echo "file: $FILE_BYTES bytes, $RUNS pairs, served by rhymebox-cdn on $URL"
pairs=""
for _ in $(seq "$RUNS"); do
  read -r curl_s curl_kb < <(timed sh -c 'curl -s -o "$1" "$2" && sync "$1"' - "$OUT" "$URL")
  read -r app_s app_kb < <(timed "$BIN/bench_download_curlweb" --file "$OUT" "$URL" 16)
  grep -q ": ok," "$WORK/last.out" || { cat "$WORK/last.out"; exit 1; }
  pairs+="$curl_s $curl_kb $app_s $app_kb"$'\n'
done
APP_LINE=$(cat "$WORK/last.out")

# Into memory, for reference: the best of the runs.
best() {
  local b="" s
  for _ in $(seq "$RUNS"); do
    s=$(timed "$@" | cut -d' ' -f1)
    if [ -z "$b" ] || awk -v a="$s" -v b="$b" 'BEGIN{exit !(a<b)}'; then b=$s; fi
  done
  echo "$b"
}
NULL_S=$(best curl -s -o /dev/null "$URL")
MEMORY_S=$(best "$BIN/bench_download_curlweb" "$URL" 16)

status=0
printf '%s' "$pairs" | awk -v null_s="$NULL_S" -v mem_s="$MEMORY_S" '
  function median(v, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  NF { n++; cs[n] = $1; ck[n] = $2; as[n] = $3; ak[n] = $4; r[n] = $3 / $1; rr[n] = r[n]
       if (n == 1 || r[n] < lo) lo = r[n]; if (n == 1 || r[n] > hi) hi = r[n]
       if ($4 > peak) peak = $4 }
  END {
    c = median(cs, n); a = median(as, n); ratio = median(rr, n)
    printf "curl -o FILE && sync FILE   %7.2f s (median)\n", c
    printf "CurlWeb Download, 16 ms     %7.2f s (median)  %.2fx curl (pairs %.2f-%.2f; target <= 1.05x)\n", a, ratio, lo, hi
    printf "  peak RSS %.1f MB (target < 64 MB)\n", peak / 1024
    printf "for reference, into memory: curl -o /dev/null %.2f s, CurlWeb Get %.2f s (best of %d)\n", null_s, mem_s, n
    exit (ratio <= 1.05 && peak < 64 * 1024) ? 0 : 1
  }' || status=1
echo "  $APP_LINE"
exit $status
