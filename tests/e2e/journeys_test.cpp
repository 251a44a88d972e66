// User journeys: the real program headless against the local demo CDN, driven by a script as a
// person would use it, with assertions on the trace, the data dir and the exit code. Runs use
// the virtual clock, so idle waits cost no time; a video or a download runs in real time.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string FIRST = "machli_jal_ki_rani";
const std::string SECOND = "chanda_mama_door_ke";

struct SessionRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;

  std::vector<nlohmann::json> Events(const std::string& name) const {
    return EventsNamed(trace, name);
  }
  std::vector<std::string> Names(const std::string& event) const { return NamesOf(trace, event); }
  // The exit code the trace reports, -1 without a "quit" line.
  int TracedExitCode() const {
    auto quits = Events("quit");
    return quits.empty() ? -1 : quits.back().value("exit_code", -1);
  }
};

class JourneyTest : public ::testing::Test {
 protected:
  // One demo CDN for the whole suite, and one whose first body of each file stalls.
  static void SetUpTestSuite() {
    content = new fs::path(DemoContentDir());
    if (!MakeDemoContent(content->string())) return;
    cdn = new CdnProcess({content->string()});
    stallingCdn =
        new CdnProcess({"--stall-after", "65536", "--stall-first", "1", content->string()});
    // About five seconds for a video: still running when a video has started playing.
    slowCdn = new CdnProcess({"--rate", "100000", content->string()});
  }
  static void TearDownTestSuite() {
    delete cdn;
    delete stallingCdn;
    delete slowCdn;
    delete content;
    cdn = stallingCdn = slowCdn = nullptr;
    content = nullptr;
  }

  JourneyTest() {
    dir = fs::temp_directory_path() /
          ("rhymebox-journey-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~JourneyTest() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  void SetUp() override {
    ASSERT_NE(cdn, nullptr) << "demo content could not be generated";
    ASSERT_GT(cdn->Port(), 0) << cdn->FirstLine();
    ASSERT_GT(stallingCdn->Port(), 0) << stallingCdn->FirstLine();
    ASSERT_GT(slowCdn->Port(), 0) << slowCdn->FirstLine();
  }

  // Runs one session over this test's data dir. `remote` is a remote-config document.
  SessionRun Session(const std::string& script, const std::string& remote = "{}",
                     const CdnProcess* server = nullptr) {
    static int sessions = 0;
    std::string tag = std::to_string(++sessions);
    fs::path scriptFile = dir / ("script-" + tag + ".txt");
    fs::path traceFile = dir / ("trace-" + tag + ".jsonl");
    fs::path errorFile = dir / ("stderr-" + tag + ".txt");
    fs::path remoteFile = dir / ("remote-" + tag + ".json");
    std::ofstream(scriptFile) << script;
    std::ofstream(remoteFile) << remote;
    int port = (server ? server : cdn)->Port();
    std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RHYMEBOX_SOURCE_DIR
        "/tests/lsan.supp:fast_unwind_on_malloc=0 " RHYMEBOX_BINARY_DIR
        "/rhymebox --headless --virtual-clock --data-dir " +
        (dir / "data").string() + " --trace " + traceFile.string() + " --script " +
        scriptFile.string() + " --remote-config " + remoteFile.string() +
        " --set cdn_host=http://127.0.0.1:" + std::to_string(port) +
        " --set sandbox.kidoz.fill=1 2>" + errorFile.string();
    SessionRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
      run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    run.errors = ReadAll(errorFile);
    return run;
  }

  // A first session that downloads `videos` and quits.
  void Download(const std::vector<std::string>& videos) {
    std::string script = "wait-for scene_loaded scene=MainScene 20\n";
    for (const auto& video : videos) {
      // A local download is over within the tap's frame or soon after: wait, then look.
      script += "tap " + video + "\nwait 2\n";
    }
    script += "quit\n";
    SessionRun run = Session(script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.Names("download_done"), videos) << run.errors;
  }

  bool OnDevice(const std::string& video) const {
    return fs::exists(dir / "data" / "PlayLocalFolder" / video / (video + ".mp4"));
  }

  static void ExpectCleanExit(const SessionRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.TracedExitCode(), run.exitCode);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
  }

  static inline fs::path* content = nullptr;
  static inline CdnProcess* cdn = nullptr;
  static inline CdnProcess* stallingCdn = nullptr;
  static inline CdnProcess* slowCdn = nullptr;
  fs::path dir;
};

TEST_F(JourneyTest, QuitDuringPlaybackExitsWithZero) {
  SessionRun run = Session(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
      FIRST + "\nwait 2\n" +  // downloaded
      "tap " + FIRST + "\nwait-for video_frame name=" + FIRST + " 20\nquit\n");
  ExpectCleanExit(run);
  EXPECT_EQ(run.Names("video_started"), (std::vector<std::string>{FIRST}));
  EXPECT_TRUE(run.Names("video_ended").empty());
}

TEST_F(JourneyTest, QuitDuringADownloadExitsWithZeroAndCountsNoFile) {
  SessionRun run = Session(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
          FIRST + "\nwait 1\nquit\n",
      "{}", stallingCdn);
  ExpectCleanExit(run);
  EXPECT_TRUE(run.Names("download_done").empty());
  EXPECT_FALSE(OnDevice(FIRST));

  // The next start does not take the part that came for a finished video.
  SessionRun next = Session("wait-for playlist_changed 20\nquit\n");
  ExpectCleanExit(next);
  ASSERT_FALSE(next.Events("playlist_changed").empty());
  EXPECT_EQ(next.Events("playlist_changed").back()["count"], 0);
}

// A session that plays FIRST, waits for the interstitial network to load, goes on to SECOND,
// closes the ad that comes between them and waits for SECOND's first frame; `beforeQuit`
// runs before it quits.
std::string AdBetweenTheFirstTwoVideos(const std::string& beforeQuit = "") {
  return "wait-for scene_loaded scene=MainScene 20\n"
         // The ad networks start loading with the player's first video.
         "tap " +
         FIRST +
         "\nwait-for ad_loaded network=kidoz 20\n"
         // The ad comes within the tap's frame; its close button after 2 s.
         "tap PlayerNext\n"
         "wait 4\n"
         "tap SandboxAd/Close\n"
         "wait-for video_frame name=" +
         SECOND + " 20\n" + beforeQuit + "quit\n";
}

TEST_F(JourneyTest, SecondSessionShowsAnInterstitialBetweenVideosThenQuits) {
  Download({FIRST, SECOND});
  const std::string remote = R"({"ad_itration": 1, "INTERESTIAL_NETWORKS_KEY": "kidoz"})";
  SessionRun run = Session(AdBetweenTheFirstTwoVideos(), remote);
  ExpectCleanExit(run);
  EXPECT_EQ(run.Events("session")[0]["count"], 2);
  EXPECT_EQ(run.Events("interstitial_due").size(), 1u);
  EXPECT_EQ(run.Events("ad_closed").size(), 1u);
  EXPECT_EQ(run.Names("video_started"), (std::vector<std::string>{FIRST, SECOND}));
}

TEST_F(JourneyTest, AnAdIterationOfZeroShowsOneAdWithoutALoop) {
  Download({FIRST, SECOND});
  const std::string remote = R"({"ad_itration": 0, "INTERESTIAL_NETWORKS_KEY": "kidoz"})";
  SessionRun run = Session(AdBetweenTheFirstTwoVideos("wait 1\n"), remote);
  ExpectCleanExit(run);
  EXPECT_EQ(run.Events("ad_shown").size(), 1u);
  EXPECT_LE(run.Events("interstitial_skipped").size(), 1u);
  EXPECT_EQ(run.Names("video_started"), (std::vector<std::string>{FIRST, SECOND}));
}

TEST_F(JourneyTest, ADownloadCutByNetOffSucceedsOnASecondTapOnceTheNetIsBack) {
  const std::string THIRD = "lakdi_ki_kathi";
  SessionRun run = Session(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
          THIRD + "\nwait 1\n" +
          "net off\n"
          "wait-for download_failed name=" +
          THIRD +
          " 20\n"
          "net on\n"
          "wait 1\n"
          "tap " +
          THIRD + "\nwait 2\nquit\n",
      "{}", stallingCdn);
  ExpectCleanExit(run);
  EXPECT_EQ(run.Names("download_failed"), (std::vector<std::string>{THIRD}));
  EXPECT_EQ(run.Names("download_done"), (std::vector<std::string>{THIRD}));
  ASSERT_TRUE(OnDevice(THIRD));
  EXPECT_EQ(ReadAll(dir / "data" / "PlayLocalFolder" / THIRD / (THIRD + ".mp4")),
            ReadAll(*content / "tz/rhymes/android/hindi/videos" / (THIRD + ".mp4")));
}

TEST_F(JourneyTest, TheBackKeyStepsOutOfEveryScreenDownToTheExitGate) {
  Download({FIRST});
  // One press, one thing: the player closes and the app stays; the help dialog closes; the
  // exit gate opens; a back while it is open closes it and the app stays; only a completed
  // hold leaves (a later session only goes to the background).
  SessionRun run = Session(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
      FIRST + "\nwait-for video_frame name=" + FIRST +
      " 20\n"
      "back\nwait 1\n"
      "tap HelpButton\nwait 1\n"
      "back\nwait 1\n"
      "back\nwait 1\n"
      "back\nwait 1\n"
      "back\nwait 1\n"
      "hold HoldButton 2.5\nwait 1\n"
      "quit\n");
  ExpectCleanExit(run);
  EXPECT_EQ(run.Events("player_closed").size(), 1u);
  EXPECT_EQ(run.Events("dialog_shown").size(), 1u);
  EXPECT_EQ(run.Events("gate_opened").size(), 2u);
  EXPECT_EQ(run.Events("gate_closed").size(), 1u);
  EXPECT_EQ(run.Events("app_moved_to_back").size(), 1u);
  EXPECT_TRUE(run.Events("app_quit").empty());
}

TEST_F(JourneyTest, ADownloadStartedBeforeAVideoPlaysFinishesWhileItPlays) {
  Download({FIRST});
  SessionRun run = Session(
      "wait-for scene_loaded scene=MainScene 20\n"
      "tap " +
          SECOND +
          "\n"
          "tap " +
          FIRST + "\nwait-for video_frame name=" + FIRST +
          " 20\n"
          "back\nwait 1\n"
          "wait-for download_done name=" +
          SECOND + " 30\nquit\n",
      "{}", slowCdn);
  ExpectCleanExit(run);
  EXPECT_EQ(run.Names("download_done"), (std::vector<std::string>{SECOND}));
  EXPECT_TRUE(OnDevice(SECOND));
}

}  // namespace
