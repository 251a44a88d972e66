# Sourced by the download benchmarks: a scratch folder and rhymebox-cdn serving part of it.
#
#   source bench/cdn.sh
#   bench_workdir               # sets WORK (removed at exit, with the server stopped)
#   start_cdn BIN_DIR ROOT      # serves ROOT on a free port, sets PORT and CDN_PID
#
# BENCH_CDN_CPUS=LIST pins the server to those CPUs (taskset -c LIST; "${CDN_PIN[@]}" COMMAND
# for a server started by hand).

CDN_PID=""
WORK=""

bench_cleanup() {
  if [ -n "$CDN_PID" ]; then kill "$CDN_PID" 2>/dev/null || true; wait "$CDN_PID" 2>/dev/null || true; fi
  [ -n "$WORK" ] && rm -rf "$WORK"
}

bench_workdir() {
  WORK=$(mktemp -d)
  trap bench_cleanup EXIT
}

CDN_PIN=()
[ -n "${BENCH_CDN_CPUS:-}" ] && CDN_PIN=(taskset -c "$BENCH_CDN_CPUS")

start_cdn() {
  "${CDN_PIN[@]}" "$1/rhymebox-cdn" "$2" >"$WORK/cdn.out" &
  CDN_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/cdn.out" ] && break; sleep 0.05; done
  PORT=$(sed -n '1s/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/cdn.out")
  [ -n "$PORT" ] || { echo "$(basename "$0"): rhymebox-cdn did not start" >&2; exit 1; }
}
