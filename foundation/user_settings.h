#pragma once
// The user's switches (background music, sounds, autoplay, the sing-along words under a
// video), kept as ints 0/1 under "bgmusic", "sound", "autoplay" and "lyrics" and mirrored in
// public flags that the audio code reads directly. The flags mirror the store from creation
// on. Writes are not saved explicitly. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <cstdint>
#include <string>

namespace usersettings {

class UserSettings : public Component {
 public:
  static inline AppInstance<UserSettings> Instance;

  bool isBGMuiscOn = false;
  bool isAutoPlayOn = false;
  bool isSoundsOn = false;
  bool isLyricsOn = true;

  // Stores the music switch and resumes or pauses the background music at once.
  void SetBGMusicVal(bool isTrue);
  void SetSoundsVal(bool isTrue);
  void SetAutoPlayVal(bool isTrue);
  void SetLyricsVal(bool isTrue);

  // Read the key (a missing one reads 0), refresh the field and flag; true only for 1.
  bool GetBGMusicVal();
  bool GetSoundsVal();
  bool GetAutoPlayVal();
  // The lyrics switch is on unless it was turned off: a store from before it existed reads on.
  bool GetLyricsVal();
  // The stored lyrics switch, read without a settings component.
  static bool LyricsOn();
  // The language of the parents' texts as stored: "" follows the device, "en", "hi". Setting
  // it switches the texts at once.
  void SetLanguageVal(const std::string& choice);
  std::string GetLanguageVal() const;
  // Puts the texts in the stored language, or the device's (the platform's host says which).
  static void ApplyLanguage();
  // The stored switches, read from the running app's component when there is one (else from
  // the store; a missing key is the first start's default, on).
  static bool AutoPlayOn();
  static bool BackgroundMusicOn();

  // The music switch has changed (true: on); the music listens.
  static inline AppLocal<Event<bool>> musicSwitched;

  static inline const char* const BGMUSIC_KEY = "bgmusic";
  static inline const char* const SOUND_KEY = "sound";
  static inline const char* const AUTOPLAY_KEY = "autoplay";
  static inline const char* const LYRICS_KEY = "lyrics";
  static inline const char* const LANGUAGE_KEY = "language";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IfValuesNull() const;
  void Init();

  int32_t BGMusic = 0;
  int32_t Sound = 0;
  int32_t Autoplay = 0;
};

}  // namespace usersettings
