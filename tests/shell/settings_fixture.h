/*
 * Prepares a settings test without starting the app: SetUp puts the data folder, the storage
 * permission and the fake web client in place. A test then places the files the app should find
 * and calls Launch(), and after that goes through the gate with OpenSettings(). The helpers find
 * objects by their scene names, and paths and addresses are built from a video's name.
 */
#pragma once
// The app launched with a scriptable web client over a temporary data dir, and helpers that
// go through the gate to the settings, answer their questions and place videos on the device.

#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "library/video_button.h"
#include "menus/button_animator_handler.h"
#include "menus/option_panel.h"
#include "menus/settings_popup.h"
#include "platform/fake/fake_web.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "tests/platform/temp_dir.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dialog_box.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

inline const std::string FIRST = "machli_jal_ki_rani";
inline const std::string SECOND = "chanda_mama_door_ke";

class SettingsTest : public ShellTest {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    world->fakes.host.persistentDataPath = data.path.string();
    world->fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, true);
    Services().web = &web;
    // Polling hangs on the engine's pump, so downloads move on only while the world is stepped.
    world->engine().AddPlatformPump([this] { web.Poll(); });
  }
  // The service holds a plain pointer to a member that is destroyed before the base class's world,
  // so it is cleared first.
  void TearDown() override { Services().web = nullptr; }

  void Launch() {
    world->Launch();
    world->Step(1.0);
    world->ClearEvents();
  }
  void Press(const std::string& name) {
    GameObject* o = world->Find(name);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<Button>()->Press();
  }
  void HoldGate() {
    world->Step(0.6);
    world->Find("HoldButton")->GetComponent<ButtonAnimator>()->OnPointerDown({});
    world->Step(2.2);
  }
  // Through the gate to the open tray, then the settings.
  void OpenSettings() {
    Press("OptionsButton");
    HoldGate();
    ASSERT_TRUE(OptionPanel::Instance->IsTrayOpen());
    Press("SettingsButton");
    world->Step(0.8);
  }
  void AnswerQuestion(bool yes) {
    GameObject* box = world->Find("DialogBox");
    ASSERT_NE(box, nullptr);
    auto* dialog = box->GetComponent<DialogBox>();
    (yes ? dialog->Button1 : dialog->Button2)->Press();
    world->Step(0.5);
  }
  // The name appears twice, as folder and as file:
  // PlayLocalFolder/machli_jal_ki_rani/machli_jal_ki_rani.mp4.
  std::string FileOf(const std::string& name) const {
    return (data.path / "PlayLocalFolder" / name / (name + ".mp4")).string();
  }
  void PlaceFile(const std::string& name, size_t bytes) {
    fs::create_directories(fs::path(FileOf(name)).parent_path());
    WriteText(FileOf(name), std::string(bytes, 'v'));
  }
  std::string UrlOf(const std::string& name) const {
    return "https://cdn.rhymebox.example/tz/rhymes/android/hindi/videos/" + name + ".mp4";
  }
  VideoButton* ButtonOf(const std::string& name) {
    // Gives null while the app is not launched or the name is unknown.
    GameObject* o = world->Find(name);
    return o ? o->GetComponent<VideoButton>() : nullptr;
  }
  std::string StorageLine() const { return SettingsPopup::Instance->storageText->text; }

  TempDir data;
  FakeWeb web;
};
