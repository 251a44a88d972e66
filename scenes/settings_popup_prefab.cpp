/*
 * Builds the settings popup on a headed frame and gives SettingsPopup the switches, texts and
 * buttons it works with through its fields. Taps go the other way: listeners call the popup
 * through a weak reference, or open one of the parents' popups through its Instance. Instances are
 * read at the time of the tap, so those popups may be built before or after this one, and a tap
 * does not open one that does not exist.
 */
#include "scenes/popup_prefabs.h"

#include "audio/other_audio_sources.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_switch.h"
#include "foundation/localized_text.h"
#include "foundation/texts.h"
#include "foundation/watch_limit.h"
#include "menus/autoplay_slider.h"
#include "menus/background_music_slider.h"
#include "menus/lyrics_slider.h"
#include "menus/settings_popup.h"
#include "menus/sounds_slider.h"
#include "parents/bedtime_popup.h"
#include "parents/rhymes_popup.h"
#include "parents/trip_popup.h"
#include "parents/week_popup.h"
#include "scenes/popup_builders.h"
#include "scenes/settings_switch.h"

#include <string>

using namespace PopupBuilders;

void BuildSettingsPopup(GameObject* parent) {
  auto* popup = BuildHeadedPopup<SettingsPopup>(parent, "SettingsPopup", "Settings",
                                                {1400.0f, 1040.0f}, true);
  // BuildHeadedPopup returns the component alone, so the panel is found by the name BuildFrame
  // gives it. The two names must stay the same.
  GameObject* panel = popup->gameObject()->Find("Panel");
  // The switches in the left column, the parents' screens in the right one, row by row.
  constexpr float LABEL_X = -440.0f;
  // The columns are fitted by hand: labels span -620 to -260, switches -260 to -40, and the
  // parents' buttons on the right 70 to 620. Widening one means moving its neighbours.
  constexpr float SWITCH_X = -150.0f;
  constexpr float LABEL_WIDTH = 360.0f;
  // Both columns use these heights, so changing a row moves a switch and a parents' button
  // together. The rows are 115 apart, which leaves 15 between the 100-unit buttons.
  constexpr float ROWS[] = {345.0f, 230.0f, 115.0f, 0.0f};
  // The popup keeps the SpriteSwitch, the visible part; the slider component that stores the
  // setting is added to the same object inside the helper.
  popup->_bgmusic = BuildSettingsSwitch<BackgroundMusicSlider>(
      panel, "MusicSwitch", "Music", ROWS[0], LABEL_X, SWITCH_X, LABEL_WIDTH);
  popup->_sound = BuildSettingsSwitch<SoundsSlider>(panel, "SoundsSwitch", "Sounds", ROWS[1],
                                                    LABEL_X, SWITCH_X, LABEL_WIDTH);
  popup->_autoplay = BuildSettingsSwitch<AutoplaySlider>(panel, "AutoplaySwitch", "Autoplay",
                                                         ROWS[2], LABEL_X, SWITCH_X, LABEL_WIDTH);
  // The words under the videos.
  popup->_lyrics = BuildSettingsSwitch<LyricsSlider>(panel, "LyricsSwitch", "Lyrics", ROWS[3],
                                                     LABEL_X, SWITCH_X, LABEL_WIDTH);
  // Created empty, so no catalogue text is bound to it and the popup can write the storage line
  // itself.
  popup->storageText = AddText(Placed(panel, "StorageText", {0.0f, -95.0f}, {1300.0f, 70.0f}), "",
                               40, TextAnchor::MiddleCenter);

  WeakRef<SettingsPopup> self(popup);
  popup->watchLimitText =
      AddText(Placed(panel, "WatchLimitLabel", {0.0f, -165.0f}, {1200.0f, 70.0f}),
              SettingsPopup::WATCH_LIMIT_HEADLINE, 40, TextAnchor::MiddleCenter);
  popup->watchLimitText->bold = true;
  const auto& choices = WatchLimit::CHOICES;
  for (size_t i = 0; i < choices.size(); ++i) {
    int32_t minutes = choices[i];
    // Centres the row whatever the number of choices: four would stand at -345, -115, 115 and 345,
    // with 20 between the 210-unit buttons. Six reach 575 + 105 = 680 of the panel's half width of
    // 700, so a seventh would need a smaller step.
    float x = (static_cast<float>(i) - static_cast<float>(choices.size() - 1) / 2.0f) * 230.0f;
    Button* choice = AddLabelledButton(panel, "WatchLimit" + std::to_string(minutes), "Off",
                                       {x, -250.0f}, {210.0f, 110.0f}, "button.background_alt");
    // Each button starts as "Off", which also makes sure it has a Text child to find here. Zero
    // minutes keeps that label; the others are bound to a function that translates the pattern and
    // then puts in the number, so 30 reads "30 min" in English.
    if (minutes != 0) {
      Localize(choice->gameObject()->GetComponentInChildren<Text>(true), [minutes] {
        return Texts::Format(Texts::Tr("{0} min"), {std::to_string(minutes)});
      });
    }
    choice->onClick.AddListener([self, minutes] {
      if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
      if (SettingsPopup* p = self.Get()) p->SetWatchLimit(minutes);
    });
    // Keeps the minutes beside the button's picture, so that the popup can tell which picture
    // belongs to the chosen limit.
    popup->watchLimitButtons.push_back({minutes, choice->GetComponent<Image>()});
  }
  // The buttons were built with the unselected picture, so none looks chosen until the popup marks
  // one.
  popup->selectedSprite = Assets::Sprite("button.background");
  popup->unselectedSprite = Assets::Sprite("button.background_alt");

  // The parents' corner: the screens behind the same gate.
  constexpr float CORNER_X = 345.0f;
  const Vector2 cornerSize{550.0f, 100.0f};
  AddLabelledButton(panel, "RhymesButton", "Choose the rhymes", {CORNER_X, ROWS[0]}, cornerSize)
      ->onClick.AddListener([] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (RhymesPopup::Instance) RhymesPopup::Instance->Open();
      });
  AddLabelledButton(panel, "TripButton", "Ready for a trip", {CORNER_X, ROWS[1]}, cornerSize)
      ->onClick.AddListener([] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (TripPopup::Instance) TripPopup::Instance->Open();
      });
  AddLabelledButton(panel, "BedtimeButton", "Bedtime", {CORNER_X, ROWS[2]}, cornerSize)
      ->onClick.AddListener([] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (BedtimePopup::Instance) BedtimePopup::Instance->Open();
      });
  AddLabelledButton(panel, "WeekButton", "This week", {CORNER_X, ROWS[3]}, cornerSize)
      ->onClick.AddListener([] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (WeekPopup::Instance) WeekPopup::Instance->Open();
      });

  // Two 500-unit buttons at -280 and 280 leave a gap of 60 in the middle. The alternative
  // background sets erasing apart from the button beside it.
  AddLabelledButton(panel, "EraseVideosButton", "Erase all videos", {-280.0f, -390.0f},
                    {500.0f, 120.0f}, "button.background_alt")
      ->onClick.AddListener([self] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (SettingsPopup* p = self.Get()) p->DeleteAllVideos();
      });
  AddLabelledButton(panel, "PrivacyButton", "Privacy policy", {280.0f, -390.0f}, {500.0f, 120.0f})
      ->onClick.AddListener([self] {
        if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
        if (SettingsPopup* p = self.Get()) p->Privacy();
      });
  // The language of these texts, in the top corner across from the close button.
  Button* language = AddLabelledButton(panel, "LanguageButton", "Language: {0}", {-475.0f, 445.0f},
                                       {360.0f, 72.0f}, "button.background_alt");
  // The label carries a {0} for the language's name, so the popup needs the Text itself and not
  // just the button. The usual size of 44 is cut to 30 for this lower button, 72 units high.
  popup->languageText = language->gameObject()->GetComponentInChildren<Text>(true);
  popup->languageText->fontSize = 30;
  language->onClick.AddListener([self] {
    if (SettingsPopup* p = self.Get()) p->NextLanguageChoice();
  });
  // Right-aligned, the text ends at 470 + 180 = 650, which is 50 short of the panel's edge. It
  // starts empty like the storage line.
  popup->versionText = AddText(Placed(panel, "VersionText", {470.0f, -470.0f}, {360.0f, 50.0f}), "",
                               30, TextAnchor::MiddleRight);
}
