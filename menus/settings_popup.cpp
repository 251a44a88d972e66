/*
 * Shows the parents' settings and carries out their choices. Awake fixes the video folder's path,
 * which measuring and erasing share; Start fills the lines in, and Open, a change in the stored
 * videos and a change of language bring them up to date. The watch limit and language setters
 * write to their store first and then redraw from it, so the popup shows what was kept. Erasing
 * waits for a "Yes" in a dialog, the privacy page for a completed hold of the gate.
 */
#include "menus/settings_popup.h"

#include "foundation/localized_text.h"
#include "foundation/texts.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/run/trace.h"
#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/app_constants.h"
#include "foundation/local_storage.h"
#include "foundation/user_settings.h"
#include "foundation/video_library.h"
#include "foundation/watch_limit.h"
#include "menus/button_animator_handler.h"
#include "menus/option_panel.h"
#include "menus/stored_videos.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "ui/dialog_box_creator.h"

#include <fmt/format.h>

namespace {

const std::string LOCAL_FOLDER = "PlayLocalFolder";

void ShowSwitch(SpriteSwitch* sprite, bool on) {
  if (sprite) sprite->SetIsOn(on, false);
}

}  // namespace

void SettingsPopup::Awake() {
  SlidePopup::Awake();
  Instance = this;
  // Without a host the folder lies under the current directory, as "./PlayLocalFolder".
  std::string data = Services().host ? Services().host->PersistentDataPath() : ".";
  path = data + "/" + LOCAL_FOLDER;
  // Subscribed after path is set, because the handler measures that folder.
  VideoLibrary::storedChanged->Subscribe(this, &SettingsPopup::RefreshStorageLine);
}

void SettingsPopup::OnDestroy() {
  Texts::Changed().Unsubscribe(this, &SettingsPopup::OnLanguageChanged);
  if (Instance == this) Instance = nullptr;
  VideoLibrary::storedChanged->Unsubscribe(this, &SettingsPopup::RefreshStorageLine);
}

void SettingsPopup::Start() {
  std::string version = Services().host ? Services().host->Version() : "";
  if (versionText) {
    // The version is captured by value, since the callback can run after Start has returned.
    Localize(versionText, [version] { return Texts::Format(Texts::Tr("v : {0}"), {version}); });
  }
  Texts::Changed().Subscribe(this, &SettingsPopup::OnLanguageChanged);
  SetButtonSprites();
  RefreshStorageLine();
  ShowWatchLimit();
}

void SettingsPopup::Open() {
  // Both lines can go stale while the popup is closed, so they are renewed before it opens.
  RefreshStorageLine();
  ShowWatchLimit();
  SlidePopup::Open();
}

void SettingsPopup::SetButtonSprites() {
  auto* settings = usersettings::UserSettings::Instance.Get();
  // Without user settings the switches and the language line keep what they showed before.
  if (!settings) {
    Debug::LogWarning("settings popup: no user settings to show");
    return;
  }
  ShowSwitch(_bgmusic, settings->GetBGMusicVal());
  ShowSwitch(_sound, settings->GetSoundsVal());
  ShowSwitch(_autoplay, settings->GetAutoPlayVal());
  ShowSwitch(_lyrics, settings->GetLyricsVal());
  ShowLanguage();
}

void SettingsPopup::RefreshStorageLine() {
  StoredVideos stored = StoredVideos::Measure(path);
  // Without a host the description is made from default figures; the videos are still measured.
  StorageFigures storage = Services().host ? Services().host->Storage() : StorageFigures{};
  if (storageText) storageText->text = stored.Describe(storage);
}

void SettingsPopup::SetWatchLimit(int32_t minutes) {
  // Without a WatchLimit nothing is stored, and the redraw marks the choice of 0 minutes.
  if (WatchLimit::Instance) WatchLimit::Instance->SetLimitMinutes(minutes);
  ShowWatchLimit();
}

void SettingsPopup::ShowWatchLimit() {
  WatchLimit* limit = WatchLimit::Instance;
  int32_t current = limit ? limit->LimitMinutes() : 0;
  for (const LimitChoice& choice : watchLimitButtons) {
    if (!choice.picture) continue;
    // Every picture is written, so that the former choice loses its mark: with choices of 0, 30
    // and 60 and a limit of 30, only the second gets selectedSprite.
    choice.picture->sprite = choice.minutes == current ? selectedSprite : unselectedSprite;
  }
  if (!watchLimitText) return;
  std::string line = Texts::Tr(WATCH_LIMIT_HEADLINE);
  // The translated headline becomes {0} of a longer text. With 12 minutes left the English line
  // ends in "12 min left today"; at 0 or below it ends in "none left today". With no limit on, the
  // headline stands alone.
  if (limit && limit->IsOn()) {
    int32_t left = limit->RemainingMinutes();
    line = left > 0 ? Texts::Format(Texts::Tr("{0} \u00b7 {1} min left today"),
                                    {line, std::to_string(left)})
                    : Texts::Format(Texts::Tr("{0} \u00b7 none left today"), {line});
  }
  watchLimitText->text = line;
}

void SettingsPopup::SetLanguageChoice(const std::string& choice) {
  auto* settings = usersettings::UserSettings::Instance.Get();
  if (settings) settings->SetLanguageVal(choice);
  // Redrawn from the settings rather than from choice, so a choice that could not be stored is not
  // shown.
  ShowLanguage();
}

void SettingsPopup::NextLanguageChoice() {
  // A stored "en" leads to "hi"; "hi", or a value not known here, leads back to following the
  // device.
  auto* settings = usersettings::UserSettings::Instance.Get();
  std::string current = settings ? settings->GetLanguageVal() : "";
  // The device's language, then English, then Hindi, and round again.
  SetLanguageChoice(current == "" ? "en" : current == "en" ? "hi" : "");
}

void SettingsPopup::ShowLanguage() {
  if (!languageText) return;
  auto* settings = usersettings::UserSettings::Instance.Get();
  std::string choice = settings ? settings->GetLanguageVal() : "";
  // A language is named in its own letters, so that a parent finds theirs in either.
  std::string name = choice == "en"   ? "English"
                     : choice == "hi" ? "\u0939\u093f\u0928\u094d\u0926\u0940"
                                      : Texts::Tr("Auto");
  languageText->text = Texts::Format(Texts::Tr("Language: {0}"), {name});
}

void SettingsPopup::OnLanguageChanged() {
  RefreshStorageLine();
  ShowWatchLimit();
  ShowLanguage();
}

void SettingsPopup::DeleteAllVideos() {
  if (!DialogBoxCreator::Instance) {
    Debug::LogWarning("settings popup: no dialog box creator; nothing is erased");
    return;
  }
  // The dialog may be answered after the popup is gone, and a "Yes" then erases nothing.
  WeakRef<SettingsPopup> self(this);
  DialogBoxCreator::Instance->CreateNewDialogBox(
      ERASE_QUESTION, "Yes", "No",
      [self](ButtonClickType click) {
        // Any answer but the first option leaves the videos alone.
        if (click != ButtonClickType::OPTION1) return;
        if (SettingsPopup* popup = self.Get()) popup->EraseAllVideos();
      },
      DialogBoxType::Warning, false);
}

void SettingsPopup::EraseAllVideos() {
  // Downloads first: none of them may write into the folder once it is gone.
  int stopped = VideoLibrary::StopAllDownloads();
  LocalStorage::DeleteFolder(path);
  Trace::Emit("videos_erased", {{"downloads_stopped", stopped}});
  SceneManager::LoadScene(AppConstants::MAINSCENE);
  if (OptionPanel::Instance) OptionPanel::Instance->TogglePanel();
  // Measured after the folder is deleted, so that the line shows the new state.
  RefreshStorageLine();
}

void SettingsPopup::Privacy() {
  // The tray stays open once a parent has opened it, so a child may find this button later: the
  // page leaves the app, and asks for the hold each time.
  ButtonAnimatorHandler::OpenGate([](bool completed) {
    // OpenPrivacyPage is static, so this callback needs no reference to the popup.
    if (completed) OpenPrivacyPage();
  });
}

void SettingsPopup::OpenPrivacyPage() {
  // Read at each opening; an empty setting or a missing link handler ends in a warning and opens
  // nothing.
  std::string url = Settings::Get().String(PRIVACY_URL_SETTING);
  if (url.empty()) {
    Debug::LogWarning("settings popup: no privacy page is set ({})", PRIVACY_URL_SETTING);
    return;
  }
  if (!Services().urlOpener) {
    Debug::LogWarning("settings popup: no link handler to open the privacy page");
    return;
  }
  Services().urlOpener->OpenURL(url);
}
