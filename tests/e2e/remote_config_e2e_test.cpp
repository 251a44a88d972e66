// The real program fetching its remote settings from rhymebox-cdn on loopback: a document far
// past the cap is refused while it arrives, and the last good cache stays for the next start.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(RemoteConfigEndToEnd, AnOversizedDocumentIsRefusedAndTheLastGoodCacheKept) {
  std::string pattern = (fs::temp_directory_path() / "rhymebox-remote-XXXXXX").string();
  fs::path dir = ::mkdtemp(pattern.data());
  fs::create_directories(dir / "served");
  fs::create_directories(dir / "data");
  // Valid JSON, 4 MiB: four times the cap.
  {
    std::ofstream big(dir / "served" / "remote-config.json");
    big << "{\"pad\": \"" << std::string(4 << 20, 'x') << "\", \"ad_itration\": 9}";
  }
  const std::string good = R"({"ad_itration": 5})";
  std::ofstream(dir / "data" / "remote-config.json") << good;
  // The fetch starts before the first frame and may end before a wait-for could see it.
  std::ofstream(dir / "script.txt") << "wait-for scene_loaded scene=MainScene 20\nwait 3\nquit\n";

  CdnProcess cdn({(dir / "served").string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();
  std::string command = ProgramEnv() + RHYMEBOX_BINARY_DIR + "/rhymebox --headless --data-dir " +
                        (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() +
                        " --script " + (dir / "script.txt").string() +
                        " --set remote_config_url=" + cdn.Url("/remote-config.json") + " 2>" +
                        (dir / "stderr.txt").string();
  int status = std::system(command.c_str());
  std::string errors = ReadAll(dir / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
  auto fetched = EventsNamed(ReadTrace(dir / "trace.jsonl"), "remote_config_fetched");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0]["ok"], false);
  EXPECT_EQ(fetched[0]["reason"], "Larger than the 1048576 bytes allowed");
  EXPECT_NE(errors.find("is larger than 1048576 bytes; refused, the last good cache is kept"),
            std::string::npos)
      << errors;
  EXPECT_EQ(ReadAll(dir / "data" / "remote-config.json"), good);
  fs::remove_all(dir);
}

}  // namespace
