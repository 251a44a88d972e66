#pragma once
// A launched app with silent clips of 1 s, the asset folder of the source tree, and helpers
// that read what was heard.

#include "engine/assets/assets.h"
#include "tests/support/silent_audio.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() { Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets"); }
  ~ShellTest() override { Assets::SetRoot("assets"); }

  // The clip names of the "sound" events so far.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const auto& e : world->Events("sound")) names.push_back(e["clip"]);
    return names;
  }
  std::vector<nlohmann::json> Prompts() const { return world->Events("voice_prompt"); }

  SilentAudio audio{1.0};
  std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
};
