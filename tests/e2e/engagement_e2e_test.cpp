// The rate-us flow, the feedback mail and push messages in the real program, run headless
// with the scripts of tests/e2e/scripts. Links go through the desktop opener, which checks
// and traces them without starting a browser or a mail app.

#include "tests/e2e/e2e_support.h"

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

// Each test gets its own temporary folder and starts the built program in it as a separate
// process, once for each session it needs. The sessions of a test share one data dir, so what one
// stores is there for the next, and tests that depend on a session number first run plain sessions
// to reach it. A launch prepares the script, waits for the program to end and returns its exit
// code, trace events and stderr. The tests judge the program by these and by the files it leaves
// behind, so a file must be read before the fixture's destructor deletes the folder.
struct ProgramRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;

  std::vector<nlohmann::json> Named(const std::string& name) const {
    return EventsNamed(trace, name);
  }
  // An event without a "url" still adds an empty string, so an empty result means that no
  // url_opened event was traced at all.
  std::vector<std::string> Opened() const {
    std::vector<std::string> urls;
    for (const auto& e : Named("url_opened")) urls.push_back(e.value("url", ""));
    return urls;
  }
};

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  // A shell that did not exit normally gives -1, which equals none of the codes the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EngagementProgram : public ::testing::Test {
 protected:
  EngagementProgram() {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("rhymebox-e2e-engagement-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again: a data dir left under the same name would shift the session
    // numbers.
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
  }
  ~EngagementProgram() override {
    // RHYMEBOX_KEEP_SHOTS=DIR keeps the screenshots for a look.
    if (const char* keep = std::getenv("RHYMEBOX_KEEP_SHOTS")) {
      // With an error code a failed copy is ignored; an exception leaving a destructor would end
      // the whole test process.
      std::error_code ec;
      fs::copy(dir / "shots", keep,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(dir);
  }

  std::string Program() const { return std::string(RHYMEBOX_BINARY_DIR) + "/rhymebox"; }

  // Runs a script of tests/e2e/scripts; "SHOTS" in it becomes this test's screenshot folder.
  // Runs without screenshots draw a small picture: the machine is shared with other tests.
  ProgramRun Launch(const std::string& scriptName) {
    std::string script = ReadAll(fs::path(RHYMEBOX_SOURCE_DIR) / "tests/e2e/scripts" / scriptName);
    for (size_t at; (at = script.find("SHOTS")) != std::string::npos;)
      script.replace(at, 5, (dir / "shots").string());
    std::string size = script.find("screenshot") == std::string::npos ? " --size 480x270" : "";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "script.txt") << script;
    fs::path trace = dir / "trace.jsonl";
    // Without this, a run that wrote no trace would be judged by the events of the session before
    // it.
    fs::remove(trace);
    ProgramRun run;
    run.exitCode =
        Shell(ProgramEnv() + Program() + " --headless --virtual-clock --data-dir " + Data() +
              " --trace " + trace.string() + " --script " + (dir / "script.txt").string() + size +
              RefusingContentHost() + " 2>" + (dir / "stderr.txt").string());
    run.trace = ReadTrace(trace);
    run.errors = ReadAll(dir / "stderr.txt");
    return run;
  }
  // Starts sessions until the next one is `session`.
  void SessionsBefore(int session) {
    // Counts from 1, so 3 starts two sessions and 1 starts none. A failed ASSERT leaves only this
    // helper, not the test that called it.
    for (int i = 1; i < session; ++i) ASSERT_EQ(Launch("wait_then_quit.script").exitCode, 0);
  }
  std::string Data() const { return (dir / "data").string(); }

  fs::path dir;
};

TEST_F(EngagementProgram, InTheThirdSessionLikingTheAppOpensTheStorePage) {
  SessionsBefore(3);
  ProgramRun run = Launch("rate_us_like.script");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto button = run.Named("rate_us_button");
  ASSERT_FALSE(button.empty());
  EXPECT_TRUE(button.front()["shown"].get<bool>());
  EXPECT_FALSE(button.back()["shown"].get<bool>());  // rated: gone
  ASSERT_EQ(run.Named("gate_completed").size(), 1u);
  auto opened = run.Named("url_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], "market://details?id=com.rhymebox.hindirhymes");
  // rfind from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(opened[0]["opened"].get<std::string>().rfind("https://", 0), 0u);
  EXPECT_TRUE(fs::exists(dir / "shots/rate-us-panel.png"));

  // Rated for good: the next session shows no button.
  ProgramRun next = Launch("wait_then_quit.script");
  // Passes as well when the session traces no rate_us_button event.
  for (const auto& e : next.Named("rate_us_button")) EXPECT_FALSE(e["shown"].get<bool>());
}

TEST_F(EngagementProgram, DislikingTheAppHandsOverAnEncodedMailAndSendsOnlyItsLength) {
  SessionsBefore(2);
  ProgramRun run = Launch("rate_us_dislike.script");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The typed text is "Less ads & more rhymes? #thanks". Left raw, its "&" would begin another
  // mail field and its "#" a fragment, cutting the body short.
  EXPECT_EQ(run.Opened(),
            std::vector<std::string>{
                "mailto:support@rhymebox.example?subject=rhymebox%20Ver%3A%201.34%20%28Google%29"
                "&body=Less%20ads%20%26%20more%20rhymes%3F%20%23thanks"});
  std::string analytics = ReadAll(fs::path(Data()) / "analytics.jsonl");
  // Shows that the log was written; the next check would also pass on a missing file, which reads
  // as "".
  EXPECT_NE(analytics.find("Feedback"), std::string::npos);
  EXPECT_EQ(analytics.find("rhymes?"), std::string::npos);  // the text itself stays home
  EXPECT_TRUE(fs::exists(dir / "shots/mail-panel.png"));
}

TEST_F(EngagementProgram, APushedNewerUpdateAsksAndAnOlderOneDoesNot) {
  ProgramRun run = Launch("push_update.script");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Named("push_received").size(), 2u);
  auto shown = run.Named("dialog_shown");
  // Stops the test here, since shown[0] on an empty list is undefined.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["text"], "New Update is available.\nUpdate Now?");
  EXPECT_TRUE(run.Opened().empty());  // "No"
}

TEST_F(EngagementProgram, APushedJavascriptPromoOpensNothingAWebOneOnlyThroughTheGate) {
  ProgramRun run = Launch("push_promo.script");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Both messages must arrive, so that the single promo below means one was turned down, not lost.
  EXPECT_EQ(run.Named("push_received").size(), 2u);
  EXPECT_EQ(run.Named("push_promo").size(), 1u);
  EXPECT_EQ(run.Opened(), std::vector<std::string>{"https://example.com/offer"});
  EXPECT_FALSE(run.Named("gate_completed").empty());
}

TEST_F(EngagementProgram, AMessagePushedWhileStoppedIsHandledAtTheNextStartOnce) {
  ASSERT_EQ(Shell(Program() + " push --data-dir " + Data() +
                  " promo=https://example.com/while-stopped >/dev/null"),
            0);
  // An argument without "=" is refused with exit code 2.
  EXPECT_EQ(Shell(Program() + " push --data-dir " + Data() + " nokey 2>/dev/null"), 2);
  ProgramRun first = Launch("wait_then_quit.script");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // Offered as a question; unanswered, nothing opens.
  ASSERT_EQ(first.Named("push_promo").size(), 1u);
  EXPECT_EQ(first.Named("push_promo")[0]["url"], "https://example.com/while-stopped");
  EXPECT_EQ(first.Named("dialog_shown").size(), 1u);
  EXPECT_TRUE(first.Opened().empty());
  // Same data dir, new trace: a message still waiting after the first session would show up again
  // here.
  ProgramRun second = Launch("wait_then_quit.script");
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_TRUE(second.Named("push_promo").empty());
  // is_empty throws for a missing path, so the inbox folder itself must still be there.
  EXPECT_TRUE(fs::is_empty(fs::path(Data()) / "push-inbox"));
}

}  // namespace
