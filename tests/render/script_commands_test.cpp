/*
 * Drives the script runner with short script texts and checks what the scene, the trace and the
 * exit code show afterwards. Run parses a text, puts a runner into the active scene and steps
 * frames on a virtual clock until the runner reports its end. Button presses collect in one list
 * and trace events in another, and both grow for the whole test, while the message holds only the
 * last outcome. In these cases 0 means success, 2 a command that found no usable target, 1 a
 * screenshot that could not be written and -1 a text that did not parse.
 */
#include "engine/core/engine.h"

#include <nlohmann/json.hpp>
#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "engine/run/ui_script_commands.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A canvas with two buttons, two namesakes in different panels, a text field and a cover
// over part of the screen; scripts run against it headless.
class ScriptCommandsTest : public ::testing::Test {
 protected:
  ScriptCommandsTest() {
    RegisterCoreScriptCommands();
    RegisterUIScriptCommands();
    // The listener captures this fixture, so the destructor has to remove it by this id before the
    // events list goes away.
    traceId_ = Trace::AddListener([this](const nlohmann::json& e) { events.push_back(e); });
    GameObject* canvas = CreateCanvas(engine_.ActiveScene(), "Canvas", 0);
    play = AddButton(canvas, "Play", {300, 300});
    GameObject* left = canvas->CreateChild("Left");
    GameObject* right = canvas->CreateChild("Right");
    // Both panels fill the canvas, so a position inside them counts from the same corner as one on
    // the canvas itself; tap-at 900 300 relies on this to hit the right Item.
    left->transform.Stretch();
    right->transform.Stretch();
    AddButton(left, "Item", {700, 300});
    AddButton(right, "Item", {900, 300});
    GameObject* hidden = AddButton(canvas, "Hidden", {300, 700})->gameObject();
    hidden->SetActive(false);
    GameObject* field = Place(canvas, "Name", {1300, 300});
    field->AddComponent<Image>();
    input = field->AddComponent<InputField>();
    input->textComponent = field->CreateChild("Text")->AddComponent<Text>();
    Place(canvas, "Cover", {1600, 300})->AddComponent<Image>();  // a plain picture, no handler
    Frame();
  }
  ~ScriptCommandsTest() override { Trace::RemoveListener(traceId_); }

  // Both anchors sit on one corner of the parent, so sizeDelta is the object's full size. At 150
  // wide, the Items at 700 and 900 stay 50 apart and a tap on one cannot land on the other.
  GameObject* Place(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* o = parent->CreateChild(name);
    o->transform.anchorMin = o->transform.anchorMax = {0, 0};
    o->transform.anchoredPosition = at;
    o->transform.sizeDelta = {150, 100};
    return o;
  }
  Button* AddButton(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* o = Place(parent, name, at);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    // Records the full path, since the name alone would not tell the two Items apart.
    button->onClick.AddListener([this, o] { clicks.push_back(o->Path()); });
    return button;
  }
  void Frame() {
    clock_.Advance(1.0 / 60.0);
    engine_.RunFrame();
  }
  // Runs a script to its end; the exit code, or nothing if it does not end in 30 s.
  std::optional<int> Run(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ScriptRunner::Parse(text, lines, error)) {
      message = error;
      return -1;
    }
    std::optional<int> code;
    auto* runner =
        engine_.AddToActiveScene(GameObject::Create("Script"))->AddComponent<ScriptRunner>();
    runner->SetScript(lines);
    // The callback writes to a local by reference, so the runner is destroyed and one more frame
    // run before this function returns.
    runner->onFinished = [&code, this](int exitCode, const std::string& text) {
      code = exitCode;
      message = text;
    };
    // 1800 frames of 1/60 s make the 30 s, counted on the virtual clock and not in real time.
    for (int i = 0; i < 1800 && !code; ++i) Frame();
    Destroy(runner->gameObject());
    Frame();
    return code;
  }
  // Searches everything traced since the fixture was built, so counts add up over several calls of
  // Run.
  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events) {
      if (e["event"] == name) out.push_back(e);
    }
    return out;
  }

  // The engine is constructed from this clock, so the clock must be declared before it.
  VirtualClock clock_;
  Engine engine_{clock_};
  SdlBackend backend_{SdlBackend::Options{.headless = true}};
  int traceId_ = 0;
  Button* play = nullptr;
  InputField* input = nullptr;
  std::vector<std::string> clicks;
  std::vector<nlohmann::json> events;
  std::string message;
};

TEST_F(ScriptCommandsTest, TapsByPathByUniqueNameAndAtAPointGoThroughTheInputModel) {
  EXPECT_EQ(Run("tap Play\ntap Canvas/Left/Item\ntap-at 900 300\ntap-at 1600 300\ntap-at 50 50"), 0)
      << message;
  EXPECT_EQ(clicks,
            (std::vector<std::string>{"Canvas/Play", "Canvas/Left/Item", "Canvas/Right/Item"}));
  auto taps = Named("tap");
  ASSERT_EQ(taps.size(), 5u);
  EXPECT_EQ(taps[0]["object"], "Canvas/Play");
  EXPECT_EQ(taps[0]["target"], "Play");
  EXPECT_EQ(taps[3]["object"], "Canvas/Cover");  // hit, though nothing handles it
  EXPECT_TRUE(taps[4]["object"].is_null());
}

TEST_F(ScriptCommandsTest, ANameMatchingNothingSeveralOrAnInactiveObjectIsAClearError) {
  struct Case {
    std::string script;
    std::vector<std::string> mentions;
  };
  std::vector<Case> cases = {
      {"tap Item", {"2 objects", "Canvas/Left/Item", "Canvas/Right/Item"}},
      {"tap Pla", {"no object 'Pla'", "similar: Canvas/Play"}},
      {"tap Hidden", {"'Canvas/Hidden' is not active"}},
      {"hold Nothing 1", {"no object 'Nothing'"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.script), 2) << c.script;
    for (const auto& text : c.mentions) EXPECT_NE(message.find(text), std::string::npos) << message;
  }
  EXPECT_TRUE(clicks.empty());
  // The bad number is caught while parsing, so no runner starts and the code is -1, not 2.
  EXPECT_EQ(Run("hold Play soon"), -1);
  EXPECT_NE(message.find("not a number of seconds"), std::string::npos) << message;
}

TEST_F(ScriptCommandsTest, HoldKeepsThePointerDownForItsSeconds) {
  double start = Time::unscaledTime();
  EXPECT_EQ(Run("hold Play 0.5"), 0) << message;
  EXPECT_GE(Time::unscaledTime() - start, 0.5);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Canvas/Play"}));
}

TEST_F(ScriptCommandsTest, TypeGoesToTheFocusedFieldAndNeedsOne) {
  // Must come before the tap on Name, while no field has focus yet.
  EXPECT_EQ(Run("type hello"), 2);
  EXPECT_NE(message.find("no text field has focus"), std::string::npos);
  EXPECT_EQ(Run("tap Name\ntype \"नमस्ते दोस्त\""), 0) << message;
  EXPECT_EQ(input->text(), "नमस्ते दोस्त");
}

TEST_F(ScriptCommandsTest, BackPauseResumeAndScreenshotReachTheAppAndTheTrace) {
  int backs = 0;
  Input::onBackKey().Subscribe(Delegate<>::Function([&backs] { ++backs; }));
  auto shot = (std::filesystem::temp_directory_path() / "rhymebox-script-shot.png").string();
  // The wait falls inside the pause: if the runner stood still while paused, resume would never be
  // reached and Run would return nothing.
  EXPECT_EQ(Run("back\npause\nwait 1\nresume\nscreenshot " + shot), 0) << message;
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(engine_.IsApplicationPaused());
  EXPECT_EQ(Named("pause").size(), 1u);
  EXPECT_EQ(Named("resume").size(), 1u);
  ASSERT_EQ(Named("screenshot").size(), 1u);
  EXPECT_EQ(Named("screenshot")[0]["file"], shot);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove(shot);
  EXPECT_EQ(Run("screenshot /no/such/dir/x.png"), 1);
  EXPECT_NE(message.find("/no/such/dir/x.png"), std::string::npos) << message;
}

}  // namespace
