// The popups tour (tools/popups.script) through the real program, headless: the greeting, the
// help box, the FAQ panel, and leaving through the parental gate, with screenshots.

#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Plays the popups script in a child process and judges the run by the files it leaves. The trace
// is flattened into names, with the prompt, headline or popup joined on where the event alone
// would be ambiguous, and the expected names must appear among them in order. Screenshots are
// checked by size alone. A failed ASSERT returns before the final removal and so keeps the folder.
TEST(ShellTourTest, ThePopupsTourGreetsShowsHelpAndFaqAndLeavesThroughTheGate) {
  fs::path dir = fs::temp_directory_path() / ("rhymebox-shell-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Changing into the scratch folder first makes the relative paths for data, trace and stderr
  // land there, along with the screenshots looked up below.
  std::string command =
      "cd " + dir.string() +
      " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" +
      RHYMEBOX_SOURCE_DIR + "/tests/lsan.supp " + RHYMEBOX_BINARY_DIR +
      "/rhymebox --headless --virtual-clock --data-dir data --trace trace.jsonl --script " +
      RHYMEBOX_SOURCE_DIR + "/tools/popups.script" + RefusingContentHost() + " 2>stderr.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::string errorText = ReadAll(dir / "stderr.txt");
  ASSERT_EQ(WEXITSTATUS(status), 0) << errorText;

  std::vector<std::string> seen;
  for (const nlohmann::json& e : ReadTrace(dir / "trace.jsonl")) {
    std::string name = e["event"];
    if (name == "voice_prompt") name += ":" + e["prompt"].get<std::string>();
    if (name == "dialog_shown") name += ":" + e.value("headline", "");
    if (name == "popup_opened" || name == "popup_closed")
      name += ":" + e["popup"].get<std::string>();
    seen.push_back(name);
  }
  // What a person notices, in order (other events may come in between).
  const std::vector<std::string> expected = {
      "voice_prompt:onAppOpenedFirstTime",
      "scene_loaded",
      "screenshot",
      "dialog_shown:Info",
      "popup_opened:InfoBox",
      "screenshot",
      "popup_closed:InfoBox",
      "popup_opened:FAQPanel",
      "screenshot",
      "popup_closed:FAQPanel",
      "voice_prompt:onExitingApp",  // the gate for leaving says this, not the gate's prompt
      "gate_opened",
      "screenshot",
      "gate_completed",
      "app_quit",
  };
  // Walks the trace once and moves on only at the name now awaited, so extra events are skipped
  // but a swapped pair is not: with B before A in the trace and A, B expected, `next` stops at 1.
  size_t next = 0;
  for (const std::string& name : seen) {
    if (next < expected.size() && name == expected[next]) ++next;
  }
  EXPECT_EQ(next, expected.size())
      << "missing from the trace: " << (next < expected.size() ? expected[next] : "");
  for (const char* shot : {"shell-home.png", "shell-help.png", "shell-faq.png", "shell-gate.png"}) {
    // A missing file counts as 0 bytes, since file_size would throw for it.
    EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0u, 10000u) << shot;
  }
  fs::remove_all(dir);
}

}  // namespace
