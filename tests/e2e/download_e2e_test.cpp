// The real program headless against a throttled web server, the demo CDN and nginx each: a
// download keeps going while another video plays, the automatic download runs to its end
// behind the player, and a download cut off by closing the app resumes at the next start.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"
#include "tests/web/nginx_process.h"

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

const char* FIRST = "machli_jal_ki_rani";
const char* SECOND = "chanda_mama_door_ke";
const char* THIRD = "lakdi_ki_kathi";

// Which web server serves the demo content.
enum class Server { Cdn, Nginx };

class DownloadEndToEnd : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override {
    content = DemoContentDir();
    ASSERT_TRUE(MakeDemoContent(content.string())) << "demo content could not be generated";
    dir = fs::temp_directory_path() / ("rhymebox-download-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Serves the demo content at `rate` bytes a second; the port, or -1 with `serverError` set.
  int StartServer(int64_t rate) {
    cdn.reset();
    nginx.reset();
    if (GetParam() == Server::Cdn) {
      cdn = std::make_unique<CdnProcess>(
          std::vector<std::string>{"--rate", std::to_string(rate), content.string()});
      serverError = cdn->FirstLine();
      return cdn->Port() > 0 ? cdn->Port() : -1;
    }
    nginx = std::make_unique<NginxProcess>(content, rate);
    serverError = nginx->Error();
    return nginx->Started() ? nginx->Port() : -1;
  }

  fs::path Served(const std::string& name) const {
    return content / "tz/rhymes/android/hindi/videos" / (name + ".mp4");
  }
  fs::path Local(const std::string& name) const {
    return dir / "data" / "PlayLocalFolder" / name / (name + ".mp4");
  }

  // Runs the program on `script`; returns its exit status and fills `trace`.
  int Run(int port, const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RHYMEBOX_SOURCE_DIR
        "/tests/lsan.supp:fast_unwind_on_malloc=0 " RHYMEBOX_BINARY_DIR
        "/rhymebox --headless --data-dir " +
        (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() + " --script " +
        (dir / "script.txt").string() + " --set cdn_host=http://127.0.0.1:" + std::to_string(port) +
        " " + extra + " 2>" + (dir / "stderr.txt").string();
    int status = std::system(command.c_str());
    errors = ReadAll(dir / "stderr.txt");
    trace = ReadTrace(dir / "trace.jsonl");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> Names(const std::string& event) const { return NamesOf(trace, event); }

  std::unique_ptr<CdnProcess> cdn;
  std::unique_ptr<NginxProcess> nginx;
  std::string serverError;
  fs::path content;
  fs::path dir;
  std::string errors;
  std::vector<nlohmann::json> trace;
};

TEST_P(DownloadEndToEnd, ADownloadRunsOnWhileAnotherVideoPlaysAndTheAutomaticOneFinishesToo) {
  // About four seconds a video: long enough to open the player in the middle of one.
  const int port = StartServer(150000);
  ASSERT_GT(port, 0) << serverError;
  // The second video is on the device already.
  fs::create_directories(Local(SECOND).parent_path());
  fs::copy_file(Served(SECOND), Local(SECOND));
  std::ofstream(dir / "remote.json") << R"({"auto_download_enabled": true})";

  std::ostringstream script;
  script << "wait-for scene_loaded scene=MainScene 20\n"
         << "tap " << FIRST << "\n"
         << "wait-for download_progress name=" << FIRST
         << " progress=10 30\n"
         // A tap raises its events at once: a wait-for after it would not see them.
         << "tap " << SECOND << "\n"
         << "wait-for download_done name=" << FIRST << " 60\n"
         << "back\n"
         << "wait 1\n"
         << "tap " << FIRST
         << "\n"
         // The automatic download fetches the next video still missing, behind the player.
         << "wait-for download_done name=" << THIRD << " 60\n"
         << "back\n"
         << "wait 1\n"
         << "quit\n";
  int code = Run(port, script.str(), "--remote-config " + (dir / "remote.json").string());
  ASSERT_EQ(code, 0) << errors;
  EXPECT_EQ(Names("download_done"), (std::vector<std::string>{FIRST, THIRD}));
  EXPECT_TRUE(Names("download_failed").empty());
  // The order of what happened: the first download ended while the second video played.
  std::vector<std::string> story;
  for (const auto& e : trace) {
    std::string event = e["event"];
    if (event == "video_started" || event == "download_done" || event == "player_closed")
      story.push_back(event + " " + e.value("name", ""));
  }
  ASSERT_GE(story.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + 4),
            (std::vector<std::string>{
                "video_started " + std::string(SECOND), "download_done " + std::string(FIRST),
                "player_closed " + std::string(SECOND), "video_started " + std::string(FIRST)}));
  for (const char* name : {FIRST, THIRD}) {
    SCOPED_TRACE(name);
    std::string served = ReadAll(Served(name));
    ASSERT_FALSE(served.empty());
    EXPECT_TRUE(ReadAll(Local(name)) == served);
    EXPECT_FALSE(fs::exists(Local(name).string() + ".part"));
  }
}

// The app closed in the middle of a download: the next start goes on from the partial file.
TEST_P(DownloadEndToEnd, ADownloadCutOffByClosingTheAppResumesOnTheNextTap) {
  const int port = StartServer(100000);
  ASSERT_GT(port, 0) << serverError;
  std::ostringstream first;
  first << "wait-for scene_loaded scene=MainScene 20\n"
        << "tap " << FIRST << "\n"
        << "wait-for download_progress name=" << FIRST << " progress=30 unless=download_failed 30\n"
        << "quit\n";
  ASSERT_EQ(Run(port, first.str()), 0) << errors;
  EXPECT_TRUE(Names("download_done").empty());
  EXPECT_FALSE(fs::exists(Local(FIRST)));
  ASSERT_TRUE(fs::exists(Local(FIRST).string() + ".part"));

  std::ostringstream second;
  second << "wait-for scene_loaded scene=MainScene 20\n"
         << "tap " << FIRST << "\n"
         << "wait-for download_done name=" << FIRST << " unless=download_failed 60\n"
         << "quit\n";
  ASSERT_EQ(Run(port, second.str()), 0) << errors;
  std::vector<nlohmann::json> done = EventsNamed(trace, "download_done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_GT(done[0]["resumed_from"].get<int64_t>(), 0);
  EXPECT_TRUE(ReadAll(Local(FIRST)) == ReadAll(Served(FIRST)));
  EXPECT_FALSE(fs::exists(Local(FIRST).string() + ".part"));
  EXPECT_FALSE(fs::exists(Local(FIRST).string() + ".part.resume"));
}

// The package as installed: its content host is a placeholder, so a parent reads why there are
// no videos rather than seeing downloads fail one by one.
TEST(ContentHostEndToEnd, WithThePlaceholderHostTheAppSaysNoContentServerIsSet) {
  fs::path dir = fs::temp_directory_path() / ("rhymebox-no-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "wait-for dialog_shown 20\n"
                                    << "tap Button1_Solo\n"
                                    << "wait 0.5\n"
                                    << "tap " << FIRST << "\n"
                                    << "wait 1\n"
                                    << "quit\n";
  std::string command = "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + ProgramEnv() +
                        RHYMEBOX_BINARY_DIR "/rhymebox --headless --virtual-clock --data-dir " +
                        (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() +
                        " --script " + (dir / "script.txt").string() + " 2>" +
                        (dir / "stderr.txt").string();
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "stderr.txt");
  auto trace = ReadTrace(dir / "trace.jsonl");
  auto shown = EventsNamed(trace, "dialog_shown");
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& dialog : shown) {
    std::string text = dialog.value("text", "");
    EXPECT_NE(text.find("no content server is set"), std::string::npos) << text;
    EXPECT_NE(text.find((dir / "config" / "rhymebox" / "settings.json").string()),
              std::string::npos)
        << text;
  }
  EXPECT_TRUE(EventsNamed(trace, "download_started").empty());
  EXPECT_TRUE(EventsNamed(trace, "download_failed").empty());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Servers, DownloadEndToEnd, ::testing::Values(Server::Cdn, Server::Nginx),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           return info.param == Server::Cdn ? "RhymeboxCdn" : "Nginx";
                         });

}  // namespace
