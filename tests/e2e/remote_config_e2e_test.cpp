// The real program fetching its remote settings from rhymebox-cdn on loopback: a document far
// past the cap is refused while it arrives, and the last good cache stays for the next start.

#include "tests/e2e/e2e_support.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Runs a shell command line that starts the program and stops the program with SIGTERM (as a
// user closing it would) once its trace names `event`; returns the wait status. Gives up after
// two minutes.
int RunUntilTraced(const std::string& command, const fs::path& trace, const std::string& event) {
  // Everything the child needs is made before fork: it may only exec.
  std::string line = "exec env " + command;
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  const std::string quoted = "\"" + event + "\"";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (ReadAll(trace).find(quoted) != std::string::npos ||
        std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status;
}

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
  // The fetch starts before the first frame and may end before a script line could see it:
  // the test watches the trace itself and closes the program once the fetch has ended.
  std::ofstream(dir / "script.txt") << "wait-for scene_loaded scene=MainScene 20\nwait 600\n";

  CdnProcess cdn({(dir / "served").string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();
  std::string command = ProgramEnv() + RHYMEBOX_BINARY_DIR + "/rhymebox --headless --data-dir " +
                        (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() +
                        " --script " + (dir / "script.txt").string() +
                        " --set remote_config_url=" + cdn.Url("/remote-config.json") + " 2>" +
                        (dir / "stderr.txt").string();
  int status = RunUntilTraced(command, dir / "trace.jsonl", "remote_config_fetched");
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
