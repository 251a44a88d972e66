// The real program on a data dir that someone else prepared: links planted where the program
// keeps its files, a folder another user owns or anybody may write to.

#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The uid that owns the planted folder in the test of another user's folder.
constexpr uid_t NOBODY = 65534;

struct Outcome {
  int exitCode = -1;
  std::string errors;
};

class HostileDataDirTest : public ::testing::Test {
 protected:
  HostileDataDirTest() {
    std::string pattern = (fs::temp_directory_path() / "rhymebox-hostile-XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    data = base / "data";
    // Files the program must never touch, outside the data dir.
    victim = base / "victim.txt";
    std::ofstream(victim) << "keep me\n";
    std::ofstream(base / "script.txt") << "wait-for scene_loaded scene=MainScene 20\n"
                                          "wait 2\n"
                                          "quit\n";
  }
  ~HostileDataDirTest() override { fs::remove_all(base); }

  // `rhymebox ARGS` with the data dir, its stderr kept.
  Outcome Start(const std::string& args) {
    fs::path errors = base / "stderr.txt";
    std::string command = ProgramEnv() + std::string(RHYMEBOX_BINARY_DIR) + "/rhymebox " + args +
                          " 2>" + errors.string();
    Outcome run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadAll(errors);
    return run;
  }
  Outcome StartApp() {
    return Start("--headless --virtual-clock --data-dir " + data.string() + " --trace " +
                 (base / "trace.jsonl").string() + " --script " + (base / "script.txt").string());
  }

  // The links an attacker plants: the temporary name of the preferences and the analytics
  // log point at the victim, the lock at a file that does not exist yet.
  void PlantLinks() {
    fs::create_symlink(victim, data / "prefs.json.tmp");
    fs::create_symlink(victim, data / "analytics.jsonl");
    fs::create_symlink(base / "created-by-lock", data / "rhymebox.lock");
  }

  void ExpectNothingTouched() {
    EXPECT_EQ(ReadAll(victim), "keep me\n");
    EXPECT_FALSE(fs::exists(base / "created-by-lock"));
    EXPECT_EQ(ReadAll(base / "trace.jsonl"), "") << "the program started";
  }

  fs::path base;
  fs::path data;
  fs::path victim;
};

TEST_F(HostileDataDirTest, AFolderAnybodyMayWriteToIsRefusedWithExitTwo) {
  fs::create_directory(data);
  ::chmod(data.c_str(), 0777);
  PlantLinks();
  Outcome run = StartApp();
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("cannot use the data dir " + data.string() +
                            ": group or others can write to it (mode 0777)"),
            std::string::npos)
      << run.errors;
  ExpectNothingTouched();
  // A push is refused the same way, and drops nothing there.
  Outcome push = Start("push --data-dir " + data.string() + " update=40");
  EXPECT_EQ(push.exitCode, 2) << push.errors;
  EXPECT_NE(push.errors.find("rhymebox push: cannot use the data dir"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / "push-inbox"));
}

TEST_F(HostileDataDirTest, AnotherUsersFolderIsRefusedWithExitTwo) {
  fs::create_directory(data);
  PlantLinks();
  if (::chown(data.c_str(), NOBODY, NOBODY) != 0) GTEST_SKIP() << "needs root to give it away";
  ::chmod(data.c_str(), 0777);
  Outcome run = StartApp();
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("it belongs to another user (uid 65534)"), std::string::npos)
      << run.errors;
  ExpectNothingTouched();
}

TEST_F(HostileDataDirTest, TheUsersOwnFolderIsMadePrivateAndLinksInItAreNotWrittenThrough) {
  fs::create_directory(data);
  ::chmod(data.c_str(), 0755);
  fs::create_symlink(victim, data / "prefs.json.tmp");
  fs::create_symlink(victim, data / "analytics.jsonl");
  // The inbox is a link to a folder with a message and another JSON file in it.
  fs::create_directory(base / "elsewhere");
  std::ofstream(base / "elsewhere" / "msg-1.json") << R"({"data":[["update","40"]]})";
  std::ofstream(base / "elsewhere" / "notes.json") << "{}";
  fs::create_directory_symlink(base / "elsewhere", data / "push-inbox");
  Outcome run = StartApp();
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(ReadAll(victim), "keep me\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.json")));
  EXPECT_EQ(fs::status(data / "prefs.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(run.errors.find("push inbox: refusing"), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::exists(base / "elsewhere" / "msg-1.json"));
  EXPECT_TRUE(fs::exists(base / "elsewhere" / "notes.json"));
  auto trace = ReadTrace(base / "trace.jsonl");
  EXPECT_TRUE(EventsNamed(trace, "push_received").empty());
  // Nor does a push put anything there.
  Outcome push = Start("push --data-dir " + data.string() + " update=40");
  EXPECT_EQ(push.exitCode, 1) << push.errors;
  EXPECT_NE(push.errors.find("push-inbox\": it is a symbolic link"), std::string::npos)
      << push.errors;
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(base / "elsewhere")) ++files;
  EXPECT_EQ(files, 2u);
}

TEST_F(HostileDataDirTest, ADanglingLockLinkStopsTheProgramWithoutCreatingItsTarget) {
  fs::create_directory(data);
  ::chmod(data.c_str(), 0700);
  fs::create_symlink(base / "created-by-lock", data / "rhymebox.lock");
  Outcome run = StartApp();
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("rhymebox.lock: it is a symbolic link"), std::string::npos)
      << run.errors;
  ExpectNothingTouched();
}

TEST_F(HostileDataDirTest, AFreshFolderInTheSharedTempDirIsCreatedPrivateAndUsed) {
  Outcome run = StartApp();
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* file : {"prefs.json", "analytics.jsonl", "rhymebox.lock", "push-state.json"}) {
    EXPECT_EQ(fs::status(data / file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
  EXPECT_EQ(fs::status(base / "trace.jsonl").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
