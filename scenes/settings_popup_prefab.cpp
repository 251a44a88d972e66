#include "scenes/popup_prefabs.h"

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_switch.h"
#include "foundation/watch_limit.h"
#include "menus/autoplay_slider.h"
#include "menus/background_music_slider.h"
#include "menus/lyrics_slider.h"
#include "menus/settings_popup.h"
#include "menus/sounds_slider.h"
#include "scenes/popup_builders.h"

#include <string>

using namespace PopupBuilders;

namespace {

// The switches stand in two columns; a column's label starts at its left edge.
constexpr float LEFT_COLUMN = -650.0f;
constexpr float RIGHT_COLUMN = 50.0f;

// One switch of the settings popup: a label, and to its right a switch that stores its
// setting through `Slider`.
template <typename Slider>
SpriteSwitch* BuildSettingsSwitch(GameObject* panel, const std::string& name,
                                  const std::string& label, float column, float y) {
  AddText(Placed(panel, name + "Label", {column + 210.0f, y}, {420.0f, 100.0f}), label, 46,
          TextAnchor::MiddleLeft)
      ->bold = true;
  GameObject* o = Placed(panel, name, {column + 530.0f, y}, {180.0f, 100.0f});
  Image* picture = AddImage(o, "switch.off");
  auto* sprite = o->AddComponent<SpriteSwitch>();
  sprite->background = picture;
  sprite->onSprite = Assets::Sprite("switch.on");
  sprite->offSprite = Assets::Sprite("switch.off");
  o->AddComponent<Slider>()->bg = sprite;
  return sprite;
}

}  // namespace

void BuildSettingsPopup(GameObject* parent) {
  Frame parts = BuildFrame(parent, "SettingsPopup", {1400.0f, 1040.0f});
  GameObject* panel = parts.panel;
  AddText(Placed(panel, "Headline", {0.0f, 440.0f}, {1000.0f, 100.0f}), "Settings", 64,
          TextAnchor::MiddleCenter)
      ->bold = true;
  auto* popup = Attach<SettingsPopup>(parts);
  popup->_bgmusic = BuildSettingsSwitch<BackgroundMusicSlider>(panel, "MusicSwitch", "Music",
                                                               LEFT_COLUMN, 320.0f);
  popup->_sound =
      BuildSettingsSwitch<SoundsSlider>(panel, "SoundsSwitch", "Sounds", LEFT_COLUMN, 195.0f);
  popup->_autoplay = BuildSettingsSwitch<AutoplaySlider>(panel, "AutoplaySwitch", "Autoplay",
                                                         RIGHT_COLUMN, 320.0f);
  popup->_lyrics = BuildSettingsSwitch<LyricsSlider>(panel, "LyricsSwitch", "Sing-along words",
                                                     RIGHT_COLUMN, 195.0f);
  popup->storageText = AddText(Placed(panel, "StorageText", {0.0f, -40.0f}, {1100.0f, 70.0f}), "",
                               40, TextAnchor::MiddleCenter);

  WeakRef<SettingsPopup> self(popup);
  popup->watchLimitText =
      AddText(Placed(panel, "WatchLimitLabel", {0.0f, -125.0f}, {1200.0f, 70.0f}),
              SettingsPopup::WATCH_LIMIT_HEADLINE, 40, TextAnchor::MiddleCenter);
  popup->watchLimitText->bold = true;
  const auto& choices = WatchLimit::CHOICES;
  for (size_t i = 0; i < choices.size(); ++i) {
    int32_t minutes = choices[i];
    std::string label = minutes == 0 ? "Off" : std::to_string(minutes) + " min";
    float x = (static_cast<float>(i) - static_cast<float>(choices.size() - 1) / 2.0f) * 230.0f;
    Button* choice = AddLabelledButton(panel, "WatchLimit" + std::to_string(minutes), label,
                                       {x, -215.0f}, {210.0f, 110.0f}, "button.background_alt");
    choice->onClick.AddListener([self, minutes] {
      if (SettingsPopup* p = self.Get()) p->SetWatchLimit(minutes);
    });
    popup->watchLimitButtons.push_back({minutes, choice->GetComponent<Image>()});
  }
  popup->selectedSprite = Assets::Sprite("button.background");
  popup->unselectedSprite = Assets::Sprite("button.background_alt");

  AddLabelledButton(panel, "EraseVideosButton", "Erase all videos", {-280.0f, -355.0f},
                    {500.0f, 120.0f}, "button.background_alt")
      ->onClick.AddListener([self] {
        if (SettingsPopup* p = self.Get()) p->DeleteAllVideos();
      });
  AddLabelledButton(panel, "PrivacyButton", "Privacy policy", {280.0f, -355.0f}, {500.0f, 120.0f})
      ->onClick.AddListener([self] {
        if (SettingsPopup* p = self.Get()) p->Privacy();
      });
  popup->versionText = AddText(Placed(panel, "VersionText", {470.0f, -470.0f}, {360.0f, 50.0f}), "",
                               30, TextAnchor::MiddleRight);
  Button* close =
      AddLabelledButton(panel, "CloseBtn", "", {640.0f, 460.0f}, {120.0f, 120.0f}, "button.close");
  close->onClick.AddListener([self] {
    if (SettingsPopup* p = self.Get()) p->Close(false);
  });
}
