/*
 * Checks how the program's start turns its files and options into settings, a script and a trace.
 * Run() returns nothing when the program may go on, or the exit code when it has to end. Settings
 * and the trace are shared by the whole process, so the fixture resets them around each test.
 */
#include "shell/program_start.h"

#include "engine/run/trace.h"
#include "platform/settings.h"
#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Get().Clear();
    // The three values test the layers: size is set in both files and by --set, colour in both
    // files, and kept in this one alone.
    WriteText(dir / "settings.json", R"({"colour": "red", "size": 1, "kept": true})");
    WriteText(dir / "user.json", R"({"colour": "blue", "size": 2})");
    WriteText(dir / "good.script", "wait 1\nwait 2\n");
    WriteText(dir / "bad.script", "no-such-command\n");
  }
  void TearDown() override {
    // The trace has to be closed before the temporary folder goes, and the folder goes after this
    // method.
    Trace::Close();
    Settings::Get().Clear();
  }

  TempDir dir;
};

TEST_F(ProgramStartTest, MergesTheSettingsInOrderAndReadsTheScript) {
  ProgramOptions options;
  options.settings = {"size=3"};
  options.scriptPath = dir / "good.script";
  options.tracePath = dir / "trace.jsonl";
  std::vector<ScriptLine> script;

  EXPECT_EQ(ProgramStart::Run(options, dir / "settings.json", dir / "user.json", script),
            std::nullopt);

  const Settings& settings = Settings::Get();
  EXPECT_EQ(settings.String("colour"), "blue");  // the user's file over the app's
  EXPECT_EQ(settings.Int("size"), 3);            // --set over both
  EXPECT_TRUE(settings.Bool("kept"));
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[1].command, "wait");
  EXPECT_EQ(script[1].number, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "trace.jsonl"));
}

// Only the user's file may be absent; the same lack of the app's own file ends the start, as the
// first case below shows.
TEST_F(ProgramStartTest, AMissingUserFileIsNoError) {
  ProgramOptions options;
  std::vector<ScriptLine> script;
  EXPECT_EQ(ProgramStart::Run(options, dir / "settings.json", dir / "absent.json", script),
            std::nullopt);
  EXPECT_EQ(Settings::Get().String("colour"), "red");
  EXPECT_TRUE(script.empty());
}

TEST_F(ProgramStartTest, EachBadInputEndsTheStartWithCodeTwo) {
  struct Case {
    const char* what;
    std::string settingsFile;
    std::vector<std::string> assignments;
    std::string scriptPath;
    std::string tracePath;
  };
  // Each row spoils one input and leaves the others good, so the code 2 can come from that input
  // alone.
  const Case cases[] = {
      {"a missing settings file", dir / "absent.json", {}, "", ""},
      {"a bad --set", dir / "settings.json", {"no equals sign"}, "", ""},
      {"a missing script", dir / "settings.json", {}, dir / "absent.script", ""},
      {"a script with an unknown command", dir / "settings.json", {}, dir / "bad.script", ""},
      {"a trace in a missing folder", dir / "settings.json", {}, "", dir / "no/such/trace"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as all rows share one expectation.
    SCOPED_TRACE(c.what);
    ProgramOptions options;
    options.settings = c.assignments;
    options.scriptPath = c.scriptPath;
    options.tracePath = c.tracePath;
    std::vector<ScriptLine> script;
    EXPECT_EQ(ProgramStart::Run(options, c.settingsFile, "", script), 2);
  }
}

}  // namespace
