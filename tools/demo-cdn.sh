# Sourced by tools/demo and tools/web: generates the demo content once and serves it with
# rhymebox-cdn on 127.0.0.1. Needs build/release/rhymebox-cdn. After
# start_demo_cdn NAME OUT [SWITCH...] (NAME prefixes its messages, OUT holds the CDN's output),
# $cdn is the CDN's address, $content the content folder and $cdn_pid its process (stop it with
# stop_demo_cdn). The CDN sends each file at RHYMEBOX_CDN_RATE bytes a second (200000), so that
# a download takes a few seconds and its progress can be watched.

content=build/demo-content
cdn_pid=""

start_demo_cdn() {
  local name=$1 out=$2
  shift 2
  mkdir -p "$out"
  # The content names its port (the more-apps catalogue holds absolute links): keep one port
  # from run to run so that it is generated only once, unless something else holds it. The
  # probe binds as the CDN does (reusing the address), so a port left in TIME_WAIT by the run
  # before counts as free.
  local port=${RHYMEBOX_CDN_PORT:-8765}
  local probe='import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))'
  if ! python3 -c "$probe" "$port" 2>/dev/null; then
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  fi
  tools/make-demo-content --port "$port" "$content"
  local rate=${RHYMEBOX_CDN_RATE:-200000}
  build/release/rhymebox-cdn --port "$port" --rate "$rate" --log "$@" "$content" \
    >"$out/cdn.out" 2>"$out/cdn.err" &
  cdn_pid=$!
  for _ in $(seq 100); do [ -s "$out/cdn.out" ] && break; sleep 0.05; done
  if ! [ -s "$out/cdn.out" ]; then
    echo "$name: rhymebox-cdn did not start:" >&2
    cat "$out/cdn.err" >&2
    return 1
  fi
  cdn=http://127.0.0.1:$port
  echo "$name: content CDN on $cdn ($rate bytes a second; requests logged in $out/cdn.err)"
}

stop_demo_cdn() {
  if [ -n "$cdn_pid" ]; then
    kill "$cdn_pid" 2>/dev/null || true
    wait "$cdn_pid" 2>/dev/null || true
  fi
}
