/*
 * Tests a line-based script language, first its parsing and numbered errors, then its playback on
 * a virtual clock. The fixture's Run parses the text, gives it to a ScriptRunner in the scene and
 * steps frames until onFinished reports an exit code or the time is up. Events raised through
 * Trace::Emit are what wait-for looks for.
 */
#include "engine/run/script.h"
#include "engine/core/engine.h"
#include "engine/run/trace.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTest, ABadLineIsReportedWithItsNumber) {
  RegisterCoreScriptCommands();
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  };
  const Case cases[] = {
      {"# a tour\n\nwait 1\nwait-for scene_loaded scene=MainScene 5\nquit\n", ""},
      {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
      {"wait\n", "line 1: usage: wait SECONDS"},
      {"wait soon\n", "line 1: 'soon' is not a number of seconds"},
      {"wait -1\n", "line 1: '-1' is not a number of seconds"},
      {"quit now\n", "line 1: usage: quit"},
      {"wait-for a 5 b=c\n", "line 1: '5' is neither KEY=VALUE nor a final timeout"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptLine> lines;
    std::string error;
    bool ok = ScriptRunner::Parse(c.text, lines, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
    // Compares only as many characters as the expected text has, so a message may go on after it.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
  }
}

class ScriptRun : public ::testing::Test {
 protected:
  void Run(const std::string& text, double seconds) {
    RegisterCoreScriptCommands();
    std::vector<ScriptLine> lines;
    std::string error;
    // A failed assertion leaves only this helper; the calling test goes on with exitCode
    // unchanged.
    ASSERT_TRUE(ScriptRunner::Parse(text, lines, error)) << error;
    auto* runner =
        engine.AddToActiveScene(GameObject::Create("runner"))->AddComponent<ScriptRunner>();
    runner->SetScript(lines);
    runner->onFinished = [this](int code, const std::string& message) {
      exitCode = code;
      this->message = message;
    };
    for (int i = 0; i < static_cast<int>(seconds * 60) && exitCode < 0; ++i) {
      // Thirty frames of 1/60 s have passed by then, so the event comes at 0.5 s.
      if (i == 30) Trace::Emit("thing", {{"name", "b"}});
      clock.Advance(1.0 / 60.0);
      engine.RunFrame();
    }
  }
  VirtualClock clock;
  Engine engine{clock};
  int exitCode = -1;
  std::string message;
};

TEST_F(ScriptRun, WaitForMatchesTheEventAndItsFields) {
  Run("wait-for thing name=b 2\nquit\n", 3);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptRun, WaitForFailsAfterItsTimeoutNamingTheLine) {
  Run("wait 0.1\nwait-for thing name=c 1\nquit\n", 3);
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(message.find("script line 2 (wait-for)"), std::string::npos) << message;
  // The failure ends the script before its quit line is reached.
  EXPECT_FALSE(engine.QuitRequested());
}

// "thing" is raised at 0.5 s: a wait-for also sees the events since the previous command
// began, but none from before it, and none that an earlier wait-for has matched.
TEST_F(ScriptRun, WaitForSeesTheEventsSinceThePreviousCommandBeganOnce) {
  struct Case {
    const char* script;
    int exitCode;
  };
  // In the third case the previous command, wait 0.1, begins at about 1 s, after the event, so the
  // wait-for times out. In the second it is wait 1, begun at about 0.2 s, which covers the event.
  const Case cases[] = {
      {"wait 1\nwait-for thing name=b 0.1\nquit\n", 0},
      {"wait 0.2\nwait 1\nwait-for thing 0.1\nquit\n", 0},
      {"wait 1\nwait 0.1\nwait-for thing 0.1\nquit\n", 1},
      {"wait 1\nwait-for thing 0.1\nwait-for thing 0.1\nquit\n", 1},
      {"wait 1\nwait-for other unless=thing 0.1\nquit\n", 1},
  };
  for (const Case& c : cases) {
    // Run steps no frame while exitCode is 0 or more, so the last result must be cleared.
    exitCode = -1;
    Run(c.script, 3);
    EXPECT_EQ(exitCode, c.exitCode) << c.script << message;
  }
}

// A failed download ends a tour at once, with the event that says why, instead of at the timeout.
TEST_F(ScriptRun, WaitForWithUnlessFailsAtOnceOnTheOtherEvent) {
  // The timeout of 20 s is longer than the 2 s played, so the failure can only come from the
  // unless event.
  Run("wait-for done name=b unless=thing 20\nquit\n", 2);
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(message.find("'thing' came instead of 'done'"), std::string::npos) << message;
  EXPECT_NE(message.find("\"name\":\"b\""), std::string::npos) << message;
  // The other event must match the same fields.
  exitCode = -1;
  Run("wait-for thing name=b unless=thing2 2\nquit\n", 3);
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
