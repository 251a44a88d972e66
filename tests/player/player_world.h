#pragma once
// The app launched on fakes over a temporary data dir, with some of the catalogue's videos
// already on the device, and helpers to drive the player screen.

#include "engagement/analytics_script.h"
#include "engine/assets/assets.h"
#include "engine/ui/input.h"
#include "library/video_button.h"
#include "platform/platform.h"
#include "playback/media_player_ui.h"
#include "playback/playlist_handler.h"
#include "playback/video_player_manager.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The first videos of assets/videos.json, in row order.
inline const std::vector<std::string> VIDEOS = {"machli_jal_ki_rani", "chanda_mama_door_ke",
                                                "lakdi_ki_kathi", "nani_teri_morni"};

class PlayerWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world.fakes.host.persistentDataPath = data.path.string();
    // The catalogue is read below the asset folder, wherever the test runs from.
    Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets");
  }

  // Puts `count` of VIDEOS on the device (each `lengthMs` long) and launches the app.
  void LaunchWith(size_t count, int64_t lengthMs = 20000) {
    for (size_t i = 0; i < count; ++i) {
      PlaceFile(VIDEOS[i]);
      world.fakes.videoPlayer.SetMediaLength(FileOf(VIDEOS[i]), lengthMs);
    }
    world.Launch();
    world.Step(0.5);
  }
  // A later session over the same data: the next launch counts one more session.
  void Relaunch() {
    world.Restart();
    world.Launch();
    world.Step(0.5);
  }

  std::string FileOf(const std::string& name) const {
    return (data.path / "PlayLocalFolder" / name / (name + ".mp4")).string();
  }
  void PlaceFile(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(FileOf(name)).parent_path());
    WriteText(FileOf(name), "video");
  }

  VideoButton* Button(const std::string& name) const {
    GameObject* object = world.Find(name);
    return object ? object->GetComponent<VideoButton>() : nullptr;
  }
  MediaPlayerUI* Screen() const { return MediaPlayerUI::Instance; }
  // A tap on a video button, then a few frames.
  void Tap(const std::string& name) {
    VideoButton* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    button->OnClickHandle();
    world.Step(0.2);
  }
  void PressBack() {
    Input::PushBackKey();
    world.Frame();
    world.Frame();
  }

  std::string PlayingName() const {
    return Screen() && Screen()->currentVideo ? Screen()->currentVideo->identicalFileName : "";
  }
  // Names of the "video_started" / "video_ended" trace events, in order.
  std::vector<std::string> Names(const std::string& event, const char* field = "name") const {
    std::vector<std::string> names;
    for (const auto& e : world.Events(event)) names.push_back(e.value(field, ""));
    return names;
  }
  // The analytics events named `name`, as their parameter values.
  std::vector<std::string> Analytics(const std::string& name) const {
    // Events go out on worker threads: wait until the ones sent so far are through.
    if (AnalyticsScript::Instance) AnalyticsScript::Instance->Flush();
    std::vector<std::string> values;
    for (const auto& e : world.fakes.analytics.Events()) {
      if (e.name == name) values.push_back(e.parameterName + "=" + e.parameterValue);
    }
    return values;
  }
  void SetAutoPlay(bool on) { world.fakes.prefs.SetInt("autoplay", on ? 1 : 0); }

  TempDir data;
  mutable TestWorld world;
};
