#pragma once
// A test world with a catalogue row of video buttons over a temporary data dir and a
// scriptable web client.

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "platform/fake/fake_web.h"
#include "platform/platform.h"
#include "playback/playlist_handler.h"
#include "scenes/video_prefabs.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class VideoWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world.fakes.host.persistentDataPath = data.path.string();
    Services().web = &web;
    world.engine().AddPlatformPump([this] { web.Poll(); });
  }
  void TearDown() override { Services().web = nullptr; }

  static std::vector<VideoEntry> Entries(const std::vector<std::string>& names) {
    std::vector<VideoEntry> entries;
    for (const auto& name : names)
      entries.push_back({name, name, name + ".png", "videos/" + name + ".mp4"});
    return entries;
  }

  // A row of buttons named `names`, with a playlist, started.
  SetVideoButtons* BuildRow(const std::vector<std::string>& names) {
    GameObject* root = world.engine().AddToActiveScene(GameObject::Create("Catalogue"));
    root->AddComponent<PlaylistHandler>();
    SetVideoButtons* row = BuildVideoRow(root, Entries(names), ButtonType::Big);
    world.Frame();
    return row;
  }

  VideoButton* Button(const std::string& name) {
    GameObject* object = world.Find(name);
    return object != nullptr ? object->GetComponent<VideoButton>() : nullptr;
  }

  std::string FileOf(const std::string& name) const {
    return (data.path / "PlayLocalFolder" / name / (name + ".mp4")).string();
  }
  // Puts a video file on the device as a finished download would.
  void PlaceFile(const std::string& name, const std::string& bytes = "video") {
    std::filesystem::create_directories(std::filesystem::path(FileOf(name)).parent_path());
    WriteText(FileOf(name), bytes);
  }
  std::string UrlOf(const std::string& name) const {
    return "https://cdn.rhymebox.example/tz/rhymes/android/videos/" + name + ".mp4";
  }

  TempDir data;
  TestWorld world;
  FakeWeb web;
};
