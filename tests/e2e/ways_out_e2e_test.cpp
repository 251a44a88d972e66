// Every way out of the app, walked in the real program headless against the demo CDN: the
// store (a more-apps tile, the round promo, the in-house ad, the update question, rating),
// the web (a pushed promotion, the privacy page), mail (feedback) and leaving (the back key, the
// window's close button).
// Each is tried once with the gate closed again, then once held to the end: a completed hold
// comes before every link handed over and before the app goes. A new way out adds its steps
// here and to the README's list.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> VIDEOS = {"machli_jal_ki_rani", "chanda_mama_door_ke",
                                         "lakdi_ki_kathi"};

// Opens a gate with `open`, closes it with the back key (nothing may leave), then opens it
// again and holds it to the end.
std::string RefusedThenHeld(const std::string& open) {
  return open + "wait 0.8\nback\nwait 0.8\n" + open + "wait 0.8\nhold HoldButton 2.5\nwait 0.5\n";
}

bool IsWayOut(const nlohmann::json& e) {
  const std::string name = e.value("event", "");
  return name == "url_opened" || name == "app_quit" || name == "app_moved_to_back";
}

struct ProgramRun {
  int exitCode = -1;
  std::string errors;
  std::vector<nlohmann::json> trace;

  std::vector<std::string> Opened() const {
    std::vector<std::string> urls;
    for (const auto& e : EventsNamed(trace, "url_opened")) urls.push_back(e.value("url", ""));
    return urls;
  }
  // Each way out needs a completed hold of its own: one since the way out before it.
  void ExpectEachWayOutHeldFirst() const {
    bool held = false;
    int ways = 0;
    for (const auto& e : trace) {
      if (e.value("event", "") == "gate_completed") held = true;
      if (!IsWayOut(e)) continue;
      ++ways;
      EXPECT_TRUE(held) << "no completed hold before " << e.dump();
      held = false;
    }
    EXPECT_GT(ways, 0);
  }
};

class WaysOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDemoContent(DemoContentDir())) << "demo content could not be generated";
    cdn = std::make_unique<CdnProcess>(std::vector<std::string>{DemoContentDir().string()});
    ASSERT_GT(cdn->Port(), 0) << cdn->FirstLine();
    dir = fs::temp_directory_path() / ("rhymebox-ways-out-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  ProgramRun Launch(const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    const std::string host = "http://127.0.0.1:" + std::to_string(cdn->Port());
    std::string command = "cd " + dir.string() + " && " + ProgramEnv() + RHYMEBOX_BINARY_DIR +
                          "/rhymebox --headless --virtual-clock --data-dir data --trace "
                          "trace.jsonl --script script.txt --set cdn_host=" +
                          host + " --remote-config " +
                          (DemoContentDir() / "remote-config.json").string() +
                          " --set privacy_url=https://rhymebox.example/privacy 2>stderr.txt";
    ProgramRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadAll(dir / "stderr.txt");
    run.trace = ReadTrace(dir / "trace.jsonl");
    return run;
  }

  fs::path dir;
  std::unique_ptr<CdnProcess> cdn;
};

TEST_F(WaysOut, EveryWayOutOpensOnlyAfterACompletedHold) {
  // The first start: the videos for later, then the store, the web and leaving.
  std::string first = "wait-for scene_loaded scene=MainScene 20\nwait 1\n";
  for (const std::string& video : VIDEOS) {
    first += "tap " + video + "\nwait-for download_done name=" + video + " 60\n";
  }
  first += "wait 1\n";
  // A more-apps tile.
  first += "tap MoreAppsButton\nwait 1.2\n" +
           RefusedThenHeld("tap Canvas/Popups/MoreAppsPanel/Panel/Apps/Content/PromoItem1\n") +
           "back\nwait 1\n";
  // The round promo's picture.
  first += "tap Canvas/MainButtons/RoundPromo/Icon\nwait 1.2\n" +
           RefusedThenHeld("tap MainImage\n") + "back\nwait 1\n";
  // A pushed promotion, then a pushed update: questions for a parent.
  first +=
      "push promo=https://example.com/offer\nwait-for dialog_shown 5\nwait 0.8\n"
      "tap Button1\nwait 0.8\nhold HoldButton 2.5\nwait 0.5\n";
  first +=
      "push update=36\nwait-for dialog_shown 5\nwait 0.8\n"
      "tap Button1\nwait 0.8\nhold HoldButton 2.5\nwait 0.5\n";
  // The privacy page, in the settings behind the tray's gate.
  first += RefusedThenHeld("tap OptionsButton\n") + "tap SettingsButton\nwait 1\n" +
           RefusedThenHeld("tap PrivacyButton\n") + "back\nwait 1\n";
  // Leaving: a child mashing the back key stays; a completed hold leaves (the first start
  // quits the process).
  first +=
      "back\nwait 0.3\nback\nwait 0.3\nback\nwait 0.3\nback\nwait 0.8\n"
      "back\nwait 0.8\nhold HoldButton 2.5\nwait 2\nquit\n";
  ProgramRun one = Launch(first);
  ASSERT_EQ(one.exitCode, 0) << one.errors;
  one.ExpectEachWayOutHeldFirst();
  std::vector<std::string> opened = one.Opened();
  ASSERT_EQ(opened.size(), 5u) << one.errors;
  EXPECT_NE(opened[0].find("details?id="), std::string::npos) << opened[0];  // the tile's link
  EXPECT_EQ(opened[1].rfind("market://details?id=", 0), 0u) << opened[1];
  EXPECT_EQ(opened[2], "https://example.com/offer");
  EXPECT_EQ(opened[3], "market://details?id=com.rhymebox.hindirhymes");
  EXPECT_EQ(opened[4], "https://rhymebox.example/privacy");
  EXPECT_EQ(EventsNamed(one.trace, "app_quit").size(), 1u);
  // Four gates closed unanswered: the tile, the round promo, the tray, the mashed exit.
  EXPECT_GE(EventsNamed(one.trace, "gate_closed").size(), 4u);

  // The second start: the in-house ad (offline it is the one shown), feedback mail, leaving.
  std::string second = "wait-for scene_loaded scene=MainScene 20\nwait 1.5\nnet off\n";
  second += "tap " + VIDEOS[0] + "\nwait 1\nback\nwait 1\ntap " + VIDEOS[1] +
            "\nwait 1\nback\nwait 1\ntap " + VIDEOS[2] + "\nwait-for ad_shown 5\nwait 0.5\n";
  second += RefusedThenHeld("tap InternalAd/Picture\n") +
            "tap InternalAd/Close\nwait 1\n"
            "back\nwait 1\n";
  second += RefusedThenHeld("tap RateUsButton\n") +
            "tap Button2\nwait 1\ntap Button1\nwait 1\ntap MailField\ntype More songs please\n"
            "tap SendButton\nwait 1\n";
  second += "back\nwait 0.8\nhold HoldButton 2.5\nwait 1\nquit\n";
  ProgramRun two = Launch(second);
  ASSERT_EQ(two.exitCode, 0) << two.errors;
  two.ExpectEachWayOutHeldFirst();
  opened = two.Opened();
  ASSERT_EQ(opened.size(), 2u) << two.errors;
  EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u) << opened[0];
  EXPECT_EQ(opened[1].rfind("mailto:", 0), 0u) << opened[1];
  EXPECT_EQ(EventsNamed(two.trace, "app_moved_to_back").size(), 1u);

  // The third start: rating, which opens the store page.
  ProgramRun three = Launch("wait-for scene_loaded scene=MainScene 20\nwait 1.5\n" +
                            RefusedThenHeld("tap RateUsButton\n") +
                            "tap Button1\nwait 1.5\ntap RateButton\nwait-for app_rated 10\nquit\n");
  ASSERT_EQ(three.exitCode, 0) << three.errors;
  three.ExpectEachWayOutHeldFirst();
  ASSERT_EQ(three.Opened().size(), 1u) << three.errors;
  EXPECT_EQ(three.Opened()[0].rfind("market://details?id=", 0), 0u);

  // The fourth start: the window's close button while a video plays. Its gate closed unanswered,
  // the app stays; held, it quits (not to the background: the window was closed).
  ProgramRun four = Launch("wait-for scene_loaded scene=MainScene 20\nwait 1.5\ntap " + VIDEOS[0] +
                           "\nwait-for video_started 10\nwait 0.5\n" +
                           RefusedThenHeld("close-window\nwait 0.3\n") + "wait 2\nquit\n");
  ASSERT_EQ(four.exitCode, 0) << four.errors;
  four.ExpectEachWayOutHeldFirst();
  EXPECT_EQ(EventsNamed(four.trace, "app_quit").size(), 1u);
  EXPECT_TRUE(EventsNamed(four.trace, "app_moved_to_back").empty());
}

}  // namespace
