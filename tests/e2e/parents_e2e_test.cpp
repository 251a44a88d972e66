// The parents' corner through the real program, headless against the local demo CDN: the tray
// through the gate, the settings popup (music off, erase every video, a daily limit), then a
// later run with a limit of a few seconds that is watched past; bedtime through a night on a
// faster clock; the week at a glance after some watching.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string FIRST = "machli_jal_ki_rani";
const std::string SECOND = "chanda_mama_door_ke";

// Script lines that tap a video on the home screen and wait for its download to finish.
std::string TapAndDownload(const std::string& video) {
  return "tap " + video + "\nwait-for download_done name=" + video + " 60\n";
}

// Script lines that open the settings: the tray through the gate, then its settings button.
const std::string OPEN_SETTINGS =
    "tap OptionsButton\n"
    "wait 0.8\n"
    "hold HoldButton 2.5\n"
    "wait 0.5\n"
    "tap SettingsButton\n"
    "wait 1\n";

// Script lines that close a parents' screen opened from the settings, the settings and the
// tray, back to the row of videos.
std::string CloseBackToTheRow(const std::string& popup) {
  return "tap Canvas/Popups/" + popup +
         "/Panel/CloseBtn\n"
         "wait 0.5\n"
         "tap Canvas/Popups/SettingsPopup/Panel/CloseBtn\n"
         "wait 0.5\n"
         "tap OptionsButton\n"
         "wait 0.8\n";
}

// The TZ value of a zone in which the local time is about hh:mm now.
std::string ZoneWhereItIsNow(int hour, int minute) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  long seconds = utc.tm_hour * 3600L + utc.tm_min * 60L + utc.tm_sec;
  long east = ((hour * 3600L + minute * 60L - seconds) % 86400 + 86400) % 86400;
  if (east > 43200) east -= 86400;
  // A POSIX zone names what is added to the local time to reach UTC.
  long west = -east;
  char zone[32];
  std::snprintf(zone, sizeof zone, "RBX%c%ld:%02ld:%02ld", west < 0 ? '-' : '+', labs(west) / 3600,
                labs(west) / 60 % 60, labs(west) % 60);
  return zone;
}

struct ProgramRun {
  int exitCode = -1;
  std::string errors;
  std::vector<nlohmann::json> trace;

  std::vector<nlohmann::json> Named(const std::string& event) const {
    return EventsNamed(trace, event);
  }
  // The index of the first event named `event` after `from`, or -1.
  long Find(const std::string& event, long from = -1) const {
    for (size_t i = static_cast<size_t>(from + 1); i < trace.size(); ++i) {
      if (trace[i]["event"] == event) return static_cast<long>(i);
    }
    return -1;
  }
};

class ParentsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    content = DemoContentDir();
    ASSERT_TRUE(MakeDemoContent(content.string())) << "demo content could not be generated";
    cdn = std::make_unique<CdnProcess>(std::vector<std::string>{content.string()});
    ASSERT_GT(cdn->Port(), 0) << cdn->FirstLine();
    dir = fs::temp_directory_path() / ("rhymebox-parents-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The program with its environment, run in `dir` on the script `script` (a command line).
  std::string Program(const std::string& script, const std::string& extra, const std::string& env) {
    std::ofstream(dir / "script.txt") << script;
    CdnProcess& serving = throttled ? *throttled : *cdn;
    return "env " + env +
           " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" +
           RHYMEBOX_SOURCE_DIR + "/tests/lsan.supp:fast_unwind_on_malloc=0 " + RHYMEBOX_BINARY_DIR +
           "/rhymebox --headless --virtual-clock --data-dir data --trace trace.jsonl --script "
           "script.txt"
           " --set cdn_host=http://127.0.0.1:" +
           std::to_string(serving.Port()) + " " + extra + " 2>stderr.txt";
  }
  ProgramRun Launch(const std::string& script, const std::string& extra = "",
                    const std::string& env = "") {
    std::string command = "cd " + dir.string() + " && " + Program(script, extra, env);
    ProgramRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadAll(dir / "stderr.txt");
    run.trace = ReadTrace(dir / "trace.jsonl");
    return run;
  }
  // Runs the program and kills it (SIGKILL, as a crash or a pulled battery would) once its
  // trace so far satisfies `due`, or after `seconds`. The trace read back keeps its whole lines.
  ProgramRun LaunchAndKill(const std::string& script,
                           const std::function<bool(const std::vector<nlohmann::json>&)>& due,
                           double seconds = 60.0) {
    fs::remove(dir / "trace.jsonl");
    std::string command = "cd " + dir.string() + " && (exec " + Program(script, "", "") +
                          ") & echo $! > " + (dir / "pid.txt").string();
    std::system(command.c_str());
    pid_t pid = static_cast<pid_t>(std::atol(ReadAll(dir / "pid.txt").c_str()));
    ProgramRun run;
    for (int i = 0; i < static_cast<int>(seconds * 10.0) && ::kill(pid, 0) == 0; ++i) {
      run.trace = ReadWholeLines(dir / "trace.jsonl");
      if (due(run.trace)) break;
      ::usleep(100 * 1000);
    }
    run.exitCode = ::kill(pid, SIGKILL) == 0 ? -9 : -1;
    while (::kill(pid, 0) == 0) ::usleep(20 * 1000);
    run.trace = ReadWholeLines(dir / "trace.jsonl");
    run.errors = ReadAll(dir / "stderr.txt");
    return run;
  }
  // The trace's complete lines (a killed program may leave half of one).
  static std::vector<nlohmann::json> ReadWholeLines(const fs::path& file) {
    std::vector<nlohmann::json> trace;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded()) trace.push_back(event);
    }
    return trace;
  }

  fs::path content;
  fs::path dir;
  std::unique_ptr<CdnProcess> cdn;
  // A CDN that sends each file slowly, used instead of `cdn` when set.
  std::unique_ptr<CdnProcess> throttled;
};

TEST_F(ParentsEndToEnd, SettingsThroughTheGateThenADailyLimitWatchedPast) {
  // The first run: the tray through the gate, music off, every video erased, a limit set.
  ProgramRun first =
      Launch("wait-for scene_loaded scene=MainScene 20\n" + TapAndDownload(FIRST) + OPEN_SETTINGS +
             "screenshot parents-settings.png\n"
             "tap MusicSwitch\n"
             "wait 0.5\n"
             "tap EraseVideosButton\n"
             "wait 0.8\n"
             "tap Button1\n"
             "wait 1\n"
             "tap WatchLimit15\n"
             "wait 0.5\n"
             "screenshot parents-after-erase.png\n"
             "quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  long gate = first.Find("gate_completed");
  long tray = first.Find("tray_opened");
  ASSERT_GE(gate, 0);
  EXPECT_GT(tray, gate) << "the tray opened before the hold completed";
  EXPECT_FALSE(fs::exists(dir / "data" / "PlayLocalFolder"));
  ASSERT_EQ(first.Named("videos_erased").size(), 1u);
  EXPECT_GT(first.Find("scene_loaded", first.Find("videos_erased")), 0);
  ASSERT_EQ(first.Named("watch_limit_set").size(), 1u);
  EXPECT_EQ(first.Named("watch_limit_set")[0]["minutes"], 15);
  ASSERT_EQ(first.Named("scene_loaded").back()["scene"], "MainScene");
  EXPECT_EQ(first.Named("music").back()["state"], "paused");
  EXPECT_GT(fs::file_size(dir / "parents-settings.png"), 10000u);

  // The second run, on the same data: a 15-minute limit of 3 s (one limit minute lasts 0.2 s).
  // The first tap finds the video gone (a download again), the video plays to its end, the
  // player closes for the day, and the next video does not open.
  ProgramRun second = Launch("wait-for scene_loaded scene=MainScene 20\n" + TapAndDownload(FIRST) +
                                 TapAndDownload(SECOND) + "tap " + FIRST +
                                 "\n"
                                 "wait-for watch_limit_reached 60\n"
                                 "wait 1.5\n"
                                 "screenshot parents-limit.png\n"
                                 "tap Button1\n"
                                 "wait 0.8\n"
                                 "tap " +
                                 SECOND +
                                 "\n"
                                 "wait 0.5\n"
                                 "quit\n",
                             "--set watch_limit.minute_seconds=0.2");
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  auto tapped = second.Named("video_tapped");
  ASSERT_FALSE(tapped.empty());
  EXPECT_EQ(tapped[0]["action"], "download");  // the erase left it to download again
  auto started = second.Named("video_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["name"], FIRST);
  auto reached = second.Named("watch_limit_reached");
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_EQ(reached[0]["at"], "end");
  EXPECT_EQ(reached[1]["at"], "play");
  long ended = second.Find("video_ended");
  ASSERT_GE(ended, 0);
  EXPECT_LT(ended, second.Find("watch_limit_reached")) << "the video did not play to its end";
  bool prompt = false;
  for (const auto& e : second.Named("voice_prompt")) prompt |= e["prompt"] == "onWatchLimitReached";
  EXPECT_TRUE(prompt);
  EXPECT_EQ(second.Named("dialog_shown").front()["text"], "That's all for today!");
  EXPECT_GT(fs::file_size(dir / "parents-limit.png"), 10000u);
}

// Bedtime on a clock that runs two minutes a second, from 22:50 local: the switch in its popup,
// a tap refused before midnight and after it, a grant through the gate whose video plays on
// past the grant and ends the night's play at its end, and videos again in the morning.
TEST_F(ParentsEndToEnd, BedtimeThroughANightWithAShortenedMinute) {
  ProgramRun run =
      Launch("wait-for scene_loaded scene=MainScene 20\n" + TapAndDownload(FIRST) + OPEN_SETTINGS +
                 "tap BedtimeButton\n"
                 "wait 1\n"
                 "tap BedtimeSwitch\n"
                 "wait 0.5\n"
                 "screenshot parents-bedtime.png\n" +
                 CloseBackToTheRow("BedtimePopup") + "tap " + FIRST +
                 "\n"
                 "wait 1.5\n"
                 "screenshot parents-bedtime-night.png\n"
                 "tap Button1\n"
                 "wait 25\n"  // fifty minutes on: past midnight
                 "tap " +
                 FIRST +
                 "\n"
                 "wait 1\n"
                 "tap Button2\n"
                 "wait 0.8\n"
                 "hold HoldButton 2.5\n"
                 // The grant starts the video that was tapped.
                 "wait-for video_started name=" +
                 FIRST +
                 " 5\n"
                 "wait-for bedtime_reached at=end 60\n"
                 "wait 1\n"
                 "tap Button1\n"
                 "wait 250\n"  // into the morning
                 "tap " +
                 FIRST +
                 "\n"
                 "wait 2\n"
                 "quit\n",
             "--set bedtime.minute_seconds=0.5", "TZ=" + ZoneWhereItIsNow(22, 50));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto set = run.Named("bedtime_set");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0]["on"], true);
  EXPECT_EQ(set[0]["from"], "20:00");
  EXPECT_EQ(set[0]["to"], "07:00");
  EXPECT_GT(run.Find("bedtime_set"), run.Find("gate_completed"));

  auto reached = run.Named("bedtime_reached");
  ASSERT_EQ(reached.size(), 3u);
  EXPECT_EQ(reached[0]["at"], "play");
  EXPECT_GE(reached[0]["time"].get<std::string>(), "22:50");  // the evening
  EXPECT_EQ(reached[1]["at"], "play");
  EXPECT_LT(reached[1]["time"].get<std::string>(), "07:00");  // after midnight
  EXPECT_EQ(reached[2]["at"], "end");
  ASSERT_EQ(run.Named("bedtime_granted").size(), 1u);

  // The granted video played to its end; the morning's tap played again.
  auto started = run.Named("video_started");
  ASSERT_EQ(started.size(), 2u);
  long granted = run.Find("bedtime_granted");
  long first = run.Find("video_started");
  long ended = run.Find("video_ended", first);
  long stopped =
      run.Find("bedtime_reached", run.Find("bedtime_reached", run.Find("bedtime_reached")));
  EXPECT_LT(granted, first);
  EXPECT_LT(first, ended);
  EXPECT_LT(ended, stopped);
  EXPECT_GT(run.Find("video_started", stopped), stopped);
  EXPECT_GT(run.Find("gate_completed", run.Find("bedtime_reached")), 0);

  bool prompt = false;
  for (const auto& e : run.Named("voice_prompt")) prompt |= e["prompt"] == "onBedtime";
  EXPECT_TRUE(prompt);
  bool dialog = false;
  for (const auto& e : run.Named("dialog_shown"))
    dialog |= e["text"] == "It's bedtime. Good night!";
  EXPECT_TRUE(dialog);
  EXPECT_GT(fs::file_size(dir / "parents-bedtime.png"), 10000u);
  EXPECT_GT(fs::file_size(dir / "parents-bedtime-night.png"), 10000u);
}

// The week at a glance after a few seconds of play on a shortened limit minute: today's bar is
// the only one, with the limit's line.
TEST_F(ParentsEndToEnd, TheWeekShowsTodaysWatchingWithTheLimitLine) {
  ProgramRun run =
      Launch("wait-for scene_loaded scene=MainScene 20\n" + TapAndDownload(FIRST) + "tap " + FIRST +
                 "\n"
                 "wait 6\n"
                 "back\n"
                 "wait 1\n" +
                 OPEN_SETTINGS +
                 "tap WatchLimit15\n"
                 "wait 0.5\n"
                 "screenshot parents-settings-corner.png\n"
                 "tap WeekButton\n"
                 "wait 1\n"
                 "screenshot parents-week.png\n"
                 "quit\n",
             "--set watch_limit.minute_seconds=0.2");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto shown = run.Named("week_shown");
  ASSERT_EQ(shown.size(), 1u);
  auto minutes = shown[0]["minutes"];
  ASSERT_EQ(minutes.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(minutes[i], 0) << i;
  // About 6 s of play, a limit minute lasting 0.2 s: some 30 minutes today.
  EXPECT_GE(minutes[6].get<int>(), 15);
  EXPECT_LE(minutes[6].get<int>(), 40);
  EXPECT_EQ(shown[0]["limit_min"], 15);
  EXPECT_GT(fs::file_size(dir / "parents-week.png"), 10000u);
}

const std::string THIRD = "lakdi_ki_kathi";
const std::string FOURTH = "nani_teri_morni";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Two videos hidden before any is on the device: the row, the playlist, autoplay, random and
// the automatic download pass them by.
TEST_F(ParentsEndToEnd, HiddenVideosNeverShowInTheRowAutoplayRandomOrTheAutomaticDownload) {
  std::ofstream(dir / "remote.json") << R"({"auto_download_enabled": true})";
  ProgramRun run = Launch("wait-for scene_loaded scene=MainScene 20\n" + OPEN_SETTINGS +
                              "tap RhymesButton\n"
                              "wait 1\n"
                              "tap RhymeSwitch1\n"
                              "wait 0.3\n"
                              "tap RhymeSwitch2\n"
                              "wait 0.5\n"
                              "screenshot parents-rhymes.png\n" +
                              CloseBackToTheRow("RhymesPopup") + "screenshot parents-row.png\n" +
                              TapAndDownload(FIRST) + TapAndDownload(FOURTH) + "tap " + FIRST +
                              "\n"
                              "wait 1\n"
                              "tap PlayerRandom\n"
                              "wait 1\n"
                              "tap PlayerRandom\n"
                              "wait 1\n"
                              "tap PlayerRandom\n"
                              "wait-for video_ended 60\n"
                              "wait 2\n"
                              "quit\n",
                          "--remote-config remote.json");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto hidden = run.Named("video_hidden");
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(hidden[0]["name"], SECOND);
  EXPECT_EQ(hidden[1]["name"], THIRD);
  std::vector<std::string> started = NamesOf(run.trace, "video_started");
  ASSERT_GE(started.size(), 2u);
  // The automatic download fetches shown videos meanwhile, so random and autoplay reach those.
  for (const std::string& name : started) {
    EXPECT_TRUE(name != SECOND && name != THIRD) << name << " played";
  }
  EXPECT_GT(std::count_if(started.begin(), started.end(),
                          [](const std::string& name) { return name != FIRST; }),
            0)
      << "neither random nor autoplay went on to another video";
  for (const auto& e : run.Named("video_ended")) {
    EXPECT_NE(e["next"], SECOND);
    EXPECT_NE(e["next"], THIRD);
  }
  for (const std::string& name : NamesOf(run.trace, "download_started")) {
    EXPECT_NE(name, SECOND);
    EXPECT_NE(name, THIRD);
  }
  auto playlist = run.Named("playlist_changed").back()["videos"];
  EXPECT_EQ(playlist.front(), FIRST);
  EXPECT_FALSE(Contains(playlist.get<std::vector<std::string>>(), SECOND));
  EXPECT_FALSE(Contains(playlist.get<std::vector<std::string>>(), THIRD));
  EXPECT_GT(fs::file_size(dir / "parents-rhymes.png"), 10000u);
}

// A video taken off the device while it downloads on a slow link: the download stops first and
// nothing of it is left or written later.
TEST_F(ParentsEndToEnd, RemovingAVideoDuringItsOwnDownloadStopsItAndLeavesNothing) {
  throttled =
      std::make_unique<CdnProcess>(std::vector<std::string>{"--rate", "30000", content.string()});
  ASSERT_GT(throttled->Port(), 0);
  ProgramRun run = Launch(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
      FIRST +
      "\n"
      "wait-for download_progress name=" +
      FIRST + " progress=5 30\n" + OPEN_SETTINGS +
      "tap RhymesButton\n"
      "wait 1\n"
      "screenshot parents-rhymes-downloading.png\n"
      "tap RhymeRemove0\n"
      "wait 0.8\n"
      "tap Button1\n"
      "wait 1\n"
      "screenshot parents-rhymes-removed.png\n"
      "wait 4\n"
      "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  long cancelled = run.Find("download_cancelled");
  long removed = run.Find("video_removed");
  ASSERT_GE(cancelled, 0);
  EXPECT_GT(removed, cancelled);
  EXPECT_EQ(run.trace[static_cast<size_t>(removed)]["download_stopped"], true);
  EXPECT_LT(run.Find("download_done"), 0);
  EXPECT_FALSE(fs::exists(dir / "data" / "PlayLocalFolder" / FIRST));
}

// Whether a trace shows a download-all run halfway: four videos in, the screenshot taken (a
// later script line has begun) and a video not yet in part way, so a restart has one to resume.
bool HalfwayThroughDownloadAll(const std::vector<nlohmann::json>& trace) {
  int done = 0;
  bool screenshot = false;
  bool screenshotTaken = false;
  std::vector<std::string> finished;
  std::vector<std::string> partial;
  for (const auto& e : trace) {
    const std::string event = e.value("event", "");
    if (event == "download_all") done = std::max(done, e.value("done", 0));
    if (event == "script") {
      screenshotTaken = screenshotTaken || screenshot;
      screenshot = e.value("command", "") == "screenshot";
    }
    if (event == "download_done") finished.push_back(e.value("name", ""));
    if (event == "download_progress" && e.value("progress", 0) >= 5)
      partial.push_back(e.value("name", ""));
  }
  bool resumable = std::any_of(partial.begin(), partial.end(),
                               [&](const std::string& name) { return !Contains(finished, name); });
  return done >= 4 && screenshotTaken && resumable;
}

// Download all on a slow CDN, the program killed halfway and started again: the run goes on by
// itself, the partial videos resume, and no video is fetched twice.
TEST_F(ParentsEndToEnd, DownloadAllKilledHalfwayGoesOnAfterARestartAndFetchesNothingTwice) {
  throttled =
      std::make_unique<CdnProcess>(std::vector<std::string>{"--rate", "300000", content.string()});
  ASSERT_GT(throttled->Port(), 0);
  ProgramRun first = LaunchAndKill("wait-for scene_loaded scene=MainScene 20\n" + OPEN_SETTINGS +
                                       "tap TripButton\n"
                                       "wait 1\n"
                                       "tap DownloadAllButton\n"
                                       "wait 2\n"
                                       "screenshot parents-trip.png\n"
                                       "wait 120\n",
                                   HalfwayThroughDownloadAll, 300.0);
  auto states = EventsNamed(first.trace, "download_all");
  ASSERT_GE(states.size(), 2u) << first.errors;
  EXPECT_EQ(states[1]["state"], "started");
  int total = states[1]["videos"];
  EXPECT_EQ(total, 12);
  std::vector<std::string> fetched = NamesOf(first.trace, "download_done");
  ASSERT_GE(fetched.size(), 4u);
  ASSERT_LT(fetched.size(), 12u) << "it was not killed halfway";
  EXPECT_TRUE(fs::exists(dir / "parents-trip.png"));

  ProgramRun second = Launch("wait-for download_all state=done 120\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(EventsNamed(second.trace, "download_all").front()["state"], "resumed");
  int resumed = 0;
  for (const auto& e : second.Named("download_done")) {
    EXPECT_FALSE(Contains(fetched, e["name"])) << e["name"] << " was fetched twice";
    fetched.push_back(e["name"]);
    resumed += e["resumed_from"].get<int64_t>() > 0;
  }
  EXPECT_EQ(fetched.size(), 12u);
  EXPECT_GE(resumed, 1) << "no download went on from its partial file";
  for (const std::string& name : fetched) {
    EXPECT_TRUE(fs::exists(dir / "data" / "PlayLocalFolder" / name / (name + ".mp4"))) << name;
  }
}

}  // namespace
