// The real program headless against the local demo CDN: downloads two videos, plays the
// first, runs on into the second with autoplay, closes the player and leaves through the gate.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The test drives the built program as a child process and judges it by what it leaves behind:
// exit status, stderr, the trace and the downloaded files. The order of setup matters: the demo
// content must exist before the CDN process serves it, and the CDN's port must be known before the
// command line is built. The same content folder later supplies the bytes the downloads are
// compared with.
const char* FIRST = "machli_jal_ki_rani";
const char* SECOND = "chanda_mama_door_ke";

TEST(PlayerEndToEnd, DownloadsPlaysRunsOnWithAutoplayAndExitsThroughTheGate) {
  fs::path content = DemoContentDir();
  ASSERT_TRUE(MakeDemoContent(content.string())) << "demo content could not be generated";

  CdnProcess cdn({content.string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();

  fs::path dir = fs::temp_directory_path() / ("rhymebox-player-e2e-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the program reads it. Both downloads finish before the first tap that plays, so
  // autoplay has a second video to go on to.
  std::ofstream(dir / "script.txt") << "wait-for scene_loaded scene=MainScene 20\n"
                                    << "tap " << FIRST << "\n"
                                    << "wait-for download_done name=" << FIRST << " 60\n"
                                    << "tap " << SECOND << "\n"
                                    << "wait-for download_done name=" << SECOND << " 60\n"
                                    << "tap " << FIRST << "\n"
                                    << "wait-for video_frame name=" << FIRST << " 10\n"
                                    << "wait-for video_started name=" << SECOND << " 40\n"
                                    << "wait-for video_frame name=" << SECOND
                                    << " 10\n"
                                    // A back key acts within its own frame: wait, then look.
                                    << "back\n"
                                    << "wait 1\n"
                                    << "back\n"
                                    << "wait 1\n"
                                    << "hold HoldButton 3\n"
                                    << "wait 5\n";
  std::string command =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RHYMEBOX_SOURCE_DIR
      "/tests/lsan.supp:fast_unwind_on_malloc=0 " RHYMEBOX_BINARY_DIR
      "/rhymebox --headless --virtual-clock --data-dir " +
      (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() + " --script " +
      (dir / "script.txt").string() +
      " --set cdn_host=http://127.0.0.1:" + std::to_string(cdn.Port()) + " 2>" +
      (dir / "stderr.txt").string();
  // This blocks until the program ends, while the CDN object stays in scope and keeps serving.
  int status = std::system(command.c_str());
  std::string errors = ReadAll(dir / "stderr.txt");

  std::vector<nlohmann::json> trace = ReadTrace(dir / "trace.jsonl");
  auto names = [&trace](const std::string& event) { return NamesOf(trace, event); };

  // The hold quits the first session's process on its own, before the script runs out.
  ASSERT_TRUE(WIFEXITED(status)) << errors;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
  // Comparing whole lists checks order and count too, so a video downloaded twice fails here.
  EXPECT_EQ(names("download_done"), (std::vector<std::string>{FIRST, SECOND}));
  for (const char* video : {FIRST, SECOND}) {
    std::string name = video;
    std::string local = ReadAll(dir / "data" / "PlayLocalFolder" / name / (name + ".mp4"));
    std::string served = ReadAll(content / "tz/rhymes/android/hindi/videos" / (name + ".mp4"));
    // An empty served file would equal an empty local one, and the comparison below would prove
    // nothing.
    ASSERT_FALSE(served.empty());
    // A plain true/false check keeps the bytes of a whole video out of the failure message, which
    // gives the two sizes instead.
    EXPECT_TRUE(local == served) << name << ": " << local.size() << " bytes, served "
                                 << served.size();
  }
  EXPECT_EQ(names("video_started"), (std::vector<std::string>{FIRST, SECOND}));
  // The second video is missing here because the back key closes it while it plays, which is why
  // it is the one in player_closed.
  EXPECT_EQ(names("video_ended"), (std::vector<std::string>{FIRST}));
  EXPECT_EQ(names("player_closed"), (std::vector<std::string>{SECOND}));
  EXPECT_EQ(names("gate_opened").size(), 1u);
  EXPECT_EQ(names("gate_completed").size(), 1u);
  EXPECT_EQ(names("app_quit").size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
