#!/usr/bin/env bash
# The player screen in the real program on a demo video already on the device, headless (no
# picture reaches a screen) and then in a 1280 x 720 window on a 1920 x 1080 Xvfb screen drawn
# by SDL's software renderer:
#   - from the `tap` on its button to the first picture drawn, read from the trace (the
#     script's tap -> video_frame): the first tap after start on its own (libVLC's first play)
#     and the median of the nine after it; target: each at most 150 ms;
#   - CPU time while one 20-second demo video plays (video_started -> video_ended, read from
#     /proc): headless against `ffmpeg -re -i FILE -f null -` on the same file (target: at
#     most 1.3x), in the window against the bare player (bench_play_vlc --window: libVLC into
#     an SDL software-renderer window of the same size; target: at most 1.2x).
# The content host refuses at once (no network).
#
#   bench/player_screen.sh [MODE...]    (headless window; RHYMEBOX_BIN=PATH measures another
#                                        build of the program)
set -euo pipefail
cd "$(dirname "$0")/.."

# Figures only: warnings are the dev build's business.
cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
cmake --build --preset release --target rhymebox bench_play_vlc >/dev/null
tools/make-demo-content build/demo-content >/dev/null
VIDEOS=build/demo-content/tz/rhymes/android/hindi/videos

# The demo video closest to 20 seconds.
best="" best_gap=""
for file in "$VIDEOS"/*.mp4; do
  length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  gap=$(awk -v l="$length" 'BEGIN {d = l - 20; print (d < 0 ? -d : d)}')
  if [ -z "$best" ] || awk -v a="$gap" -v b="$best_gap" 'BEGIN {exit !(a < b)}'; then
    best=$file best_gap=$gap
  fi
done
name=$(basename "$best" .mp4)

source bench/xvfb.sh
source bench/offline.sh
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
mkdir -p "$work/data/PlayLocalFolder/$name"
cp "$best" "$work/data/PlayLocalFolder/$name/$name.mp4"
MODES=${*:-headless window}
case " $MODES " in *" window "*) start_xvfb ;; esac
export SDL_AUDIODRIVER=dummy

python3 - "$name" "$work" "$best" "$MODES" "${OFFLINE[@]}" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time

name, work, clip, modes, offline = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split(), \
    sys.argv[5:]
binary = os.environ.get("RHYMEBOX_BIN", "build/release/rhymebox")
ticks = os.sysconf("SC_CLK_TCK")

def run(mode, script_lines, on_event=None):
    script = os.path.join(work, "script.txt")
    trace = os.path.join(work, "trace.jsonl")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    if os.path.exists(trace):
        os.remove(trace)
    view = ["--headless"] if mode == "headless" else ["--size", "1280x720"]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy") if mode == "headless" else None
    # Each mode has a data dir of its own: a third session would show interstitials.
    data = os.path.join(work, "data-" + mode)
    if not os.path.exists(data):
        shutil.copytree(os.path.join(work, "data"), data)
    proc = subprocess.Popen([binary] + view + ["--data-dir", data,
                             "--trace", trace, "--script", script] + offline,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    events, offset = [], 0
    while True:
        done = proc.poll() is not None
        if os.path.exists(trace):
            with open(trace) as f:
                f.seek(offset)
                chunk = f.read()
            complete = chunk[: chunk.rfind("\n") + 1]
            offset += len(complete)
            for line in complete.splitlines():
                event = json.loads(line)
                events.append(event)
                if on_event:
                    on_event(event, proc.pid)
        if done:
            break
        time.sleep(0.005)
    if proc.returncode != 0:
        sys.exit(f"player_screen: rhymebox exited with {proc.returncode}")
    return events

LABELS = {"headless": "headless",
          "window": "1280x720 window on a 1920x1080 Xvfb screen, software renderer"}

def cpu_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def peer(mode):
    """The CPU seconds and wall seconds of what the play is held against."""
    command = ["ffmpeg", "-nostdin", "-v", "error", "-re", "-i", clip, "-f", "null", "-"] \
        if mode == "headless" else ["build/release/bench_play_vlc", "--window", "1280x720", clip]
    start = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(proc.pid, 0)
    return usage.ru_utime + usage.ru_stime, time.monotonic() - start

def measure(mode):
    # Tap to first picture, ten times.
    lines = ["wait-for scene_loaded scene=MainScene 30", "wait 2"]
    for _ in range(10):
        lines += [f"tap {name}", f"wait-for video_frame name={name} 10", "wait 0.5", "back",
                  "wait 0.5"]
    lines.append("quit")
    events = run(mode, lines)
    latencies, tapped = [], None
    for e in events:
        if e["event"] == "tap" and e.get("target") == name:
            tapped = e["t"]
        elif e["event"] == "video_frame" and tapped is not None:
            latencies.append((e["t"] - tapped) * 1000.0)
            tapped = None
    if len(latencies) < 2:
        sys.exit(f"player_screen: only {len(latencies)} taps reached a picture")
    first, later = latencies[0], latencies[1:]
    median = statistics.median(later)
    print(f"{LABELS[mode]}:")
    print(f"  tap to first picture: first tap {first:.0f} ms; later taps median {median:.0f} ms "
          f"over {len(later)} (min {min(later):.0f}, max {max(later):.0f}); target <= 150 ms each")

    # CPU over one play.
    marks = {}
    def mark(event, pid):
        if event["event"] in ("video_started", "video_ended") and event["event"] not in marks:
            marks[event["event"]] = (cpu_of(pid), time.monotonic())
    run(mode, ["wait-for scene_loaded scene=MainScene 30", "wait 2", f"tap {name}",
               "wait-for video_ended 90", "quit"], mark)
    (cpu0, wall0), (cpu1, wall1) = marks["video_started"], marks["video_ended"]
    player_cpu, player_wall = cpu1 - cpu0, wall1 - wall0
    peer_cpu, peer_wall = peer(mode)
    ratio = player_cpu / peer_cpu
    target = 1.3 if mode == "headless" else 1.2
    peer_name = "ffmpeg -re" if mode == "headless" else "the bare player"
    print(f"  playing {name} ({player_wall:.1f} s): {player_cpu:.2f} s CPU; {peer_name} "
          f"({peer_wall:.1f} s): {peer_cpu:.2f} s CPU; ratio {ratio:.2f} (target <= {target})")
    return first <= 150.0 and median <= 150.0 and ratio <= target

results = [measure(mode) for mode in modes]
sys.exit(0 if all(results) else 1)
PY
