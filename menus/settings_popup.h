#pragma once
// The parents' settings: the music, sounds, autoplay and sing-along switches, what the device
// stores, erasing every downloaded video, the privacy page and the app's version. Reached from the
// option tray, which opens only through the parental gate. Created with the persistent
// canvas and kept for the whole run; the last one created is Instance. Main thread only.

#include "engine/assets/texture.h"
#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

#include <cstdint>
#include <string>
#include <vector>

class SpriteSwitch;
class Text;

class SettingsPopup : public SlidePopup {
 public:
  static inline AppInstance<SettingsPopup> Instance;

  Text* versionText = nullptr;
  SpriteSwitch* _bgmusic = nullptr;
  SpriteSwitch* _sound = nullptr;
  SpriteSwitch* _autoplay = nullptr;
  // The words of a rhyme under its video.
  SpriteSwitch* _lyrics = nullptr;
  // "Language: ..." on the button that steps through the choices.
  Text* languageText = nullptr;
  // Shows how many videos are stored and the space they take.
  Text* storageText = nullptr;
  // The watch limit's headline, with the time left today while a limit is on.
  Text* watchLimitText = nullptr;
  // The daily watch limit's choices: minutes (0 off) and the picture of its button, shown
  // with selectedSprite when it is the stored limit.
  struct LimitChoice {
    int32_t minutes = 0;
    Image* picture = nullptr;
  };
  std::vector<LimitChoice> watchLimitButtons;
  Sprite selectedSprite;
  Sprite unselectedSprite;

  // Puts each switch in the position of its stored setting.
  void SetButtonSprites();
  // Opens as every popup, with the storage and watch-time lines brought up to date.
  void Open() override;
  // Asks "Erase all Videos?"; on "Yes" stops the downloads, deletes the local video folder
  // and reloads the main scene, so that every video button starts from nothing again.
  void DeleteAllVideos();
  // Opens the privacy page (the setting "privacy_url") after a completed hold of the gate.
  void Privacy();
  // Measures the local video folder again (after a download or an erase).
  void RefreshStorageLine();
  // Stores the daily watch limit (0 off) and marks its button.
  void SetWatchLimit(int32_t minutes);
  // Marks the stored limit's button and shows the time left today.
  void ShowWatchLimit();
  // The language the parents' texts are in: "" follows the device, "en" English, "hi" Hindi.
  void SetLanguageChoice(const std::string& choice);
  // The language button: the device's language, English, Hindi, and round again.
  void NextLanguageChoice();
  void ShowLanguage();

  // <data dir>/PlayLocalFolder
  const std::string& LocalFolder() const { return path; }

  static inline const std::string ERASE_QUESTION = "Erase all Videos?";
  static inline const std::string PRIVACY_URL_SETTING = "privacy_url";
  static inline const std::string WATCH_LIMIT_HEADLINE = "Watching time per day";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void EraseAllVideos();
  // Every line this popup makes up itself, again in the new language.
  void OnLanguageChanged();
  static void OpenPrivacyPage();

  std::string path;
};
