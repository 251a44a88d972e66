/*
 * Keeps the parents' switches in the preference store and copies them into flags. Awake()
 * registers the component, applies the language and then either writes the first start's defaults
 * or loads the stored values. Setters change flag and store together, while getters read the store
 * again and refresh the flag. The static switch readers also work without a component, and answer
 * "on" when there is no store.
 */
#include "foundation/user_settings.h"

#include "engine/run/trace.h"
#include "foundation/app_constants.h"
#include "foundation/texts.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace usersettings {

namespace {
// Does not check for a missing store, so whoever calls this needs the preferences service to be
// set. The static functions below test the pointer themselves instead.
Prefs& Store() {
  return *Services().prefs;
}
int32_t AsInt(bool on) {
  return on ? AppConstants::BOOL_TRUE : AppConstants::BOOL_FALSE;
}
}  // namespace

void UserSettings::Awake() {
  Instance = this;
  // Lyrics and language come before the first-start check because Init() does not set them.
  GetLyricsVal();
  ApplyLanguage();
  if (IfValuesNull()) {
    Init();
    return;
  }
  // The stored switches apply from the start: the prompts and effects that read the flags
  // before the settings popup has run must not fall silent.
  GetBGMusicVal();
  GetSoundsVal();
  GetAutoPlayVal();
}

void UserSettings::OnDestroy() {
  // A newer component may have registered itself meanwhile; its registration must stay.
  if (Instance == this) Instance = nullptr;
}

// One missing key is enough: Init() then turns all three switches on, even one that was stored as
// 0.
bool UserSettings::IfValuesNull() const {
  return !Store().HasKey(BGMUSIC_KEY) || !Store().HasKey(SOUND_KEY) ||
         !Store().HasKey(AUTOPLAY_KEY);
}

void UserSettings::Init() {
  BGMusic = Sound = Autoplay = AppConstants::BOOL_TRUE;
  isBGMuiscOn = isSoundsOn = isAutoPlayOn = true;
  Store().SetInt(BGMUSIC_KEY, BGMusic);
  Store().SetInt(AUTOPLAY_KEY, Autoplay);
  Store().SetInt(SOUND_KEY, Sound);
}

void UserSettings::SetBGMusicVal(bool isTrue) {
  isBGMuiscOn = isTrue;
  // The store still holds the old value here, so a listener should go by the argument.
  musicSwitched->Invoke(isTrue);
  BGMusic = AsInt(isTrue);
  Store().SetInt(BGMUSIC_KEY, BGMusic);
}

void UserSettings::SetSoundsVal(bool isTrue) {
  isSoundsOn = isTrue;
  Sound = AsInt(isTrue);
  Store().SetInt(SOUND_KEY, Sound);
}

void UserSettings::SetAutoPlayVal(bool isTrue) {
  isAutoPlayOn = isTrue;
  Autoplay = AsInt(isTrue);
  Store().SetInt(AUTOPLAY_KEY, Autoplay);
}

void UserSettings::SetLyricsVal(bool isTrue) {
  isLyricsOn = isTrue;
  Store().SetInt(LYRICS_KEY, AsInt(isTrue));
}

bool UserSettings::GetLyricsVal() {
  isLyricsOn = LyricsOn();
  return isLyricsOn;
}

bool UserSettings::LyricsOn() {
  Prefs* prefs = Services().prefs;
  // Compares with "off", so any other stored number counts as on; the other switches need exactly
  // 1.
  return prefs == nullptr ||
         prefs->GetInt(LYRICS_KEY, AppConstants::BOOL_TRUE) != AppConstants::BOOL_FALSE;
}

void UserSettings::SetLanguageVal(const std::string& choice) {
  // Any other choice is stored as "", which follows the device.
  std::string stored = choice == "en" || choice == "hi" ? choice : "";
  Store().SetString(LANGUAGE_KEY, stored);
  ApplyLanguage();
  Trace::Emit("language_set", {{"choice", stored}, {"language", Texts::Code(Texts::Current())}});
}

std::string UserSettings::GetLanguageVal() const {
  return Store().GetString(LANGUAGE_KEY, "");
}

void UserSettings::ApplyLanguage() {
  Prefs* prefs = Services().prefs;
  std::string stored = prefs != nullptr ? prefs->GetString(LANGUAGE_KEY, "") : "";
  std::string system = Services().host != nullptr ? Services().host->SystemLanguage() : "";
  Texts::SetLanguage(Texts::Choose(stored, system));
}

bool UserSettings::AutoPlayOn() {
  if (Instance) return Instance->GetAutoPlayVal();
  Prefs* prefs = Services().prefs;
  return prefs == nullptr ||
         prefs->GetInt(AUTOPLAY_KEY, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

bool UserSettings::BackgroundMusicOn() {
  if (Instance) return Instance->GetBGMusicVal();
  Prefs* prefs = Services().prefs;
  return prefs == nullptr ||
         prefs->GetInt(BGMUSIC_KEY, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

bool UserSettings::GetBGMusicVal() {
  BGMusic = Store().GetInt(BGMUSIC_KEY, 0);
  isBGMuiscOn = BGMusic == AppConstants::BOOL_TRUE;
  return isBGMuiscOn;
}

bool UserSettings::GetSoundsVal() {
  Sound = Store().GetInt(SOUND_KEY, 0);
  isSoundsOn = Sound == AppConstants::BOOL_TRUE;
  return isSoundsOn;
}

bool UserSettings::GetAutoPlayVal() {
  Autoplay = Store().GetInt(AUTOPLAY_KEY, 0);
  isAutoPlayOn = Autoplay == AppConstants::BOOL_TRUE;
  return isAutoPlayOn;
}

}  // namespace usersettings
