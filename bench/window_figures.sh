#!/usr/bin/env bash
# What a child's screen costs in a real window: the release program in a 1280 x 720 window on a
# 1920 x 1080 Xvfb screen (so the window is not shrunk to fit), drawn by SDL's software
# renderer, measured in turns with its peers and reported as medians with their spread:
#   - CPU use, as a share of one core, left alone on: the main screen with 12, 500, 2,000 and
#     5,000 videos; the player paused over a video; the help box; the parental gate; the
#     settings (target: at most 1 % each);
#   - CPU time of playing a 20-second video in the window, against a bare player on the same
#     libraries (libVLC into an SDL software-renderer window of the same size, 60 frames a
#     second; target: at most 1.2x).
# Each run has a fresh data dir and a content host that refuses at once (no network).
#
#   bench/window_figures.sh [SECONDS] [ROUNDS] [CASE...]   (default 8 s, 3 rounds, every case)
#
# Cases: main12 main500 main2000 main5000 paused help gate settings play.
# RHYMEBOX_BINS="before=PATH after=PATH" measures several builds of the program in turns.
# Runs can be pinned to CPUs with BENCH_CPUS=LIST (taskset -c LIST).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_IDLE=${1:-8}
ROUNDS=${2:-3}
shift $(($# < 2 ? $# : 2))
CASES=${*:-main12 main500 main2000 main5000 paused help gate settings play}

if [ -z "${BENCH_NO_BUILD:-}" ]; then
  cmake --preset release -DRHYMEBOX_WERROR=OFF >/dev/null
  cmake --build --preset release --target rhymebox bench_play_vlc >/dev/null
fi
tools/make-demo-content build/demo-content >/dev/null
BINS=${RHYMEBOX_BINS:-app=build/release/rhymebox}

source bench/xvfb.sh
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
start_xvfb
for n in 12 500 2000 5000; do
  case " $CASES " in *" main$n "*) bench/make_catalogue.sh "$WORK/c$n" "$n" ;; esac
done
bench/make_catalogue.sh "$WORK/c12" 12

python3 - "$WORK" "$SECONDS_IDLE" "$ROUNDS" "$BINS" "$CASES" <<'PY'
import glob, json, os, statistics, subprocess, sys, time

work, seconds, rounds, bins, cases = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), \
    sys.argv[4].split(), sys.argv[5].split()
bins = [b.split("=", 1) for b in bins]
ticks = os.sysconf("SC_CLK_TCK")
pin = ["taskset", "-c", os.environ["BENCH_CPUS"]] if os.environ.get("BENCH_CPUS") else []
videos = "build/demo-content/tz/rhymes/android/hindi/videos"

# The demo video closest to 20 seconds.
def length(f):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration",
                          "-of", "csv=p=0", f], capture_output=True, text=True).stdout
    return float(out.strip() or 0)
clip = min(glob.glob(videos + "/*.mp4"), key=lambda f: abs(length(f) - 20))
name = os.path.basename(clip)[:-4]

def cpu_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

# What each case does before it is left alone: script lines after the main screen is shown.
SETUP = {
    "main12": [], "main500": [], "main2000": [], "main5000": [],
    "paused": [f"tap {name}", f"wait-for video_frame name={name} 20", "wait 1", "tap PlayerPause"],
    "help": ["tap HelpButton"],
    "gate": ["tap ExitButton"],
    "settings": ["tap OptionsButton", "wait 1", "hold HoldButton 2.5", "wait 0.5",
                 "tap SettingsButton"],
}

def data_dir(with_video):
    d = os.path.join(work, f"data-{time.monotonic_ns()}")
    if with_video:
        os.makedirs(os.path.join(d, "PlayLocalFolder", name))
        os.link(clip, os.path.join(d, "PlayLocalFolder", name, name + ".mp4")) \
            if os.stat(clip).st_dev == os.stat(d).st_dev else \
            subprocess.run(["cp", clip, os.path.join(d, "PlayLocalFolder", name)], check=True)
    return d

def app(binary, catalogue, script_lines, data):
    script = os.path.join(work, f"script-{time.monotonic_ns()}.txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    return subprocess.Popen(pin + [binary, "--size", "1280x720", "--assets",
                            os.path.join(work, catalogue), "--data-dir", data, "--trace", "-",
                            "--script", script, "--set", "cdn_host=http://127.0.0.1:9",
                            "--set", "remote_config_url=http://127.0.0.1:9/remote-config.json"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

def wait_for(proc, event, timeout=60):
    start = time.monotonic()
    for line in proc.stdout:
        if f'"event":"{event}"' in line:
            return json.loads(line)
        if time.monotonic() - start > timeout:
            break
    sys.exit(f"window_figures: no {event} event")

def stop(proc):
    proc.kill()
    proc.wait()

def idle(binary, case):
    catalogue = "c" + case[4:] if case.startswith("main") else "c12"
    lines = ["wait-for scene_shown scene=MainScene 60", "wait 2"] + SETUP[case] + \
            ["wait 1", "screenshot " + os.path.join(work, "ready.png"), f"wait {seconds + 30}"]
    proc = app(binary, catalogue, lines, data_dir(case == "paused"))
    wait_for(proc, "screenshot")
    # The rest of the trace is read away so that a full pipe never holds the program up.
    subprocess.Popen(["cat"], stdin=proc.stdout, stdout=subprocess.DEVNULL)
    time.sleep(1.0)
    c0, t0 = cpu_of(proc.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_of(proc.pid), time.monotonic()
    stop(proc)
    return 100.0 * (c1 - c0) / (t1 - t0)

def play(binary):
    lines = ["wait-for scene_shown scene=MainScene 60", "wait 2", f"tap {name}",
             "wait-for video_ended 120", "quit"]
    proc = app(binary, "c12", lines, data_dir(True))
    wait_for(proc, "video_started")
    c0 = cpu_of(proc.pid)
    wait_for(proc, "video_ended", 120)
    c1 = cpu_of(proc.pid)
    stop(proc)
    return c1 - c0

def bare_player():
    start = time.monotonic()
    proc = subprocess.Popen(pin + ["build/release/bench_play_vlc", "--window", "1280x720", clip],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(proc.pid, 0)
    return usage.ru_utime + usage.ru_stime

results = {}
for r in range(rounds):
    for case in cases:
        for label, binary in bins:
            if case == "play":
                results.setdefault((label, case), []).append(play(binary))
            else:
                results.setdefault((label, case), []).append(idle(binary, case))
        if case == "play":
            results.setdefault(("bare player", case), []).append(bare_player())

status = 0
print(f"1280x720 window on a 1920x1080 Xvfb screen, SDL software renderer; {rounds} rounds, "
      f"{seconds:g} s each; median (min-max)")
for case in cases:
    for label in [b[0] for b in bins] + (["bare player"] if case == "play" else []):
        v = results[(label, case)]
        med = statistics.median(v)
        spread = f"({min(v):.2f}-{max(v):.2f})"
        if case == "play":
            bare = statistics.median(results[("bare player", case)])
            note = "" if label == "bare player" else \
                f"  {med / bare:.2f}x the bare player (target <= 1.2x)"
            if label != "bare player" and med / bare > 1.2:
                status = 1
            print(f"{case:9} {label:12} {med:6.2f} s CPU {spread}{note}")
        else:
            if med > 1.0:
                status = 1
            print(f"{case:9} {label:12} {med:6.2f} % of a core {spread}  (target <= 1 %)")
sys.exit(status)
PY
