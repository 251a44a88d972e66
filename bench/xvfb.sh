# Sourced by the window benchmarks: starts a private Xvfb (1920 x 1080, larger than the 1280 x 720
# window they measure, which is so not shrunk to fit; or $XVFB_SCREEN as WxHxDEPTH) and exports
# DISPLAY
# (and the dummy audio driver, Xvfb having no sound card, unless SDL_AUDIODRIVER is set: empty,
# SDL tries the real drivers first, as on a desktop). The server stops when the shell exits.
XVFB_PID=""
stop_xvfb() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi; }
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n" SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}
      return 0
    fi
  done
  echo "no free X display for Xvfb" >&2
  return 1
}

# The window benchmarks' common start: a scratch folder $WORK (removed on exit, with the X
# server), the X server, and the catalogues $WORK/c12 and $WORK/c500 with 12 and 500 videos.
start_window_bench() {
  WORK=$(mktemp -d)
  trap 'stop_xvfb; rm -rf "$WORK"' EXIT
  start_xvfb
  bench/make_catalogue.sh "$WORK/c12" 12
  bench/make_catalogue.sh "$WORK/c500" 500
}
