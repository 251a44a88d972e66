// The demo's headless tour (tools/tour.script as tools/tour-for fits it to a data dir) through
// the real program against the demo CDN, twice on one data dir: the first run downloads the
// two videos, the second finds them there and only plays.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(DemoTour, RunsAgainOnADataDirThatHoldsItsVideosAndOnlyPlaysThem) {
  ASSERT_TRUE(MakeDemoContent(DemoContentDir())) << "demo content could not be generated";
  // Throttled as tools/demo throttles it, so the tour sees its download half-way.
  CdnProcess cdn({"--rate", "200000", DemoContentDir().string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();
  fs::path dir = fs::temp_directory_path() / ("rhymebox-demo-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "build/demo");

  auto run = [&](int round) {
    std::string script = "tour-" + std::to_string(round) + ".script";
    std::string trace = "trace-" + std::to_string(round) + ".jsonl";
    std::string command =
        "cd " + dir.string() + " && " + RHYMEBOX_SOURCE_DIR + "/tools/tour-for data > " + script +
        " && " + ProgramEnv() + RHYMEBOX_BINARY_DIR + "/rhymebox --headless --virtual-clock " +
        "--data-dir data --trace " + trace + " --script " + script +
        " --set cdn_host=http://127.0.0.1:" + std::to_string(cdn.Port()) + " 2>stderr.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "round " << round << ": " << ReadAll(dir / "stderr.txt");
    return ReadTrace(dir / trace);
  };
  auto first = run(1);
  EXPECT_EQ(NamesOf(first, "download_done").size(), 2u);
  auto second = run(2);
  EXPECT_TRUE(EventsNamed(second, "download_started").empty());
  EXPECT_EQ(NamesOf(second, "video_started"),
            (std::vector<std::string>{"machli_jal_ki_rani", "chanda_mama_door_ke"}));
  fs::remove_all(dir);
}

}  // namespace
