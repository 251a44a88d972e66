// The real program, run headless with a script, as a person or the demo would run it.

#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs the built program through the shell and checks its exit code, trace and stderr.
// Most go through the fixture's launch helper, which writes the script, waits for the program to
// end and gathers the results here; two runs that need other options build their own command. The
// data folder lives in the fixture's folder, so launches within one test share saved state and
// separate tests do not.
struct RunResult {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;
};

class ProgramTest : public ::testing::Test {
 protected:
  // A fixture is built anew for each test, and the process id plus the test's name keep folders
  // apart when tests run at the same time. Clearing the folder first drops leftovers from an
  // earlier process with the same id.
  ProgramTest() {
    dir = fs::temp_directory_path() /
          ("rhymebox-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ProgramTest() override { fs::remove_all(dir); }

  // The extra options go after the standard ones, so a test can pass --data-dir again to point the
  // program at another folder.
  RunResult Launch(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    fs::path trace = dir / "trace.jsonl";
    fs::path errors = dir / "stderr.txt";
    std::string command = ProgramEnv() + std::string(RHYMEBOX_BINARY_DIR) +
                          "/rhymebox --headless --virtual-clock --data-dir " +
                          (dir / "data").string() + " --trace " + trace.string() + " --script " +
                          (dir / "script.txt").string() + " " + extra + " 2>" + errors.string();
    RunResult run;
    int status = std::system(command.c_str());
    // A program ended by a signal has no exit code and gives -1, which no normal exit can produce.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.trace = ReadTrace(trace);
    run.errors = ReadAll(errors);
    return run;
  }

  static std::vector<nlohmann::json> Named(const RunResult& run, const std::string& name) {
    return EventsNamed(run.trace, name);
  }

  fs::path dir;
};

const char* TOUR = "wait-for scene_loaded scene=MainScene 20\nquit\n";

// Both passes use the same data folder and nothing is cleared between them, so the second count of
// 2 can only come from what the first run saved.
TEST_F(ProgramTest, TwoRunsOnOneDataDirAreSessionOneThenTwo) {
  for (int expected = 1; expected <= 2; ++expected) {
    RunResult run = Launch(TOUR);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto sessions = Named(run, "session");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["count"], expected);
    EXPECT_EQ(sessions[0]["days_since_install"], 0);
    std::vector<std::string> scenes;
    for (const auto& e : Named(run, "scene_loaded")) scenes.push_back(e["scene"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"StartupScene", "IntroScene", "MainScene"}));
    // The bootstrap switches the diagnostic log off before it counts the session: the
    // install moment's line ("year:month:day:hour:minute:second") is never written.
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("rhymebox debug: ", 0) != 0) continue;
      // The prefix is 16 characters long, so this keeps just the message. A text like
      // "2020:1:2:3:4:5", five colons and otherwise digits, counts as a stamp; a message with any
      // letter or space does not.
      std::string text = line.substr(16);
      bool stamp =
          std::count(text.begin(), text.end(), ':') == 5 &&
          std::all_of(text.begin(), text.end(), [](char c) { return c == ':' || std::isdigit(c); });
      EXPECT_FALSE(stamp) << line;
    }
  }
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
}

// The first line is valid, yet the trace stays empty: the whole script is checked before any of it
// runs.
TEST_F(ProgramTest, ABadScriptLineStopsBeforeStartingWithItsLineNumber) {
  RunResult run = Launch("wait 1\nfly away\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("line 2: unknown command 'fly'"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.trace.empty());
}

// The exit code is 1 here, unlike the 2 for a script that cannot be read, so a caller can tell a
// failed run from a refused one.
TEST_F(ProgramTest, AWaitForThatTimesOutFailsTheRun) {
  RunResult run = Launch("wait-for never_happens 0.5\nquit\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("script line 1"), std::string::npos) << run.errors;
}

// The launch helper always passes a script, so the command is built here. The raw status is 0 only
// for a normal exit with code 0.
TEST_F(ProgramTest, QuitAfterEndsARunWithoutAScript) {
  std::string command = ProgramEnv() + std::string(RHYMEBOX_BINARY_DIR) +
                        "/rhymebox --headless --data-dir " + (dir / "data").string() +
                        " --quit-after 0.5";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(ProgramTest, ASecondProgramOnTheSameDataDirSaysSoAndStops) {
  // Opening with O_CREAT makes the lock file but not its folder.
  fs::create_directories(dir / "data");
  int held = ::open((dir / "data" / "rhymebox.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  // The test itself plays the first program by holding the lock. It must stay held until the
  // launch returns, since closing the descriptor releases it.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  RunResult run = Launch(TOUR);
  ::close(held);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("rhymebox is already running with the data dir"), std::string::npos)
      << run.errors;
  EXPECT_TRUE(run.trace.empty());
  // The refused program must leave the other one's saved data alone.
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));
}

TEST_F(ProgramTest, ANewDataDirIsPrivateAndStderrHoldsNoDebugLines) {
  // Neither "new" nor "data" below it exists yet, so the program has to create both levels, and
  // both are checked for owner-only access (0700).
  RunResult run = Launch(TOUR, "--data-dir " + (dir / "new" / "data").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const fs::path& created : {dir / "new", dir / "new" / "data"}) {
    EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all) << created;
  }
  EXPECT_EQ(run.errors.find("debug:"), std::string::npos) << run.errors;
}

TEST_F(ProgramTest, VersionAndAMissingAssetsFolderAreAnsweredBeforeStarting) {
  std::string out = (dir / "out.txt").string();
  std::string binary = std::string(RHYMEBOX_BINARY_DIR) + "/rhymebox";
  // The version goes to standard output, which the launch helper does not capture.
  ASSERT_EQ(std::system((binary + " --version >" + out).c_str()), 0);
  std::ifstream version(out);
  std::string line;
  std::getline(version, line);
  EXPECT_EQ(line, "rhymebox 1.34");

  RunResult run = Launch(TOUR, "--assets " + (dir / "no-such-folder").string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("stopped: the assets folder"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.trace.empty());
}

TEST_F(ProgramTest, AnUnknownOptionPrintsTheUsage) {
  // The script is valid, so only the option can cause the exit code 2.
  RunResult run = Launch("quit\n", "--frobnicate");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("usage: rhymebox"), std::string::npos);
}

}  // namespace
