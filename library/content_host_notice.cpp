/*
 * Builds the notice about the absent content server and shows it at most once a run from the main
 * scene; other callers can show it at any time.
 */
#include "library/content_host_notice.h"

#include "engine/core/app_scope.h"
#include "engine/core/log.h"
#include "foundation/songs_constants.h"
#include "foundation/texts.h"
#include "ui/dialog_box_creator.h"

namespace {
// Once a run of the app: a reload of the main scene does not tell again.
AppLocal<bool> toldThisRun{false};
}  // namespace

namespace ContentHostNotice {

std::string Text() {
  std::string file = SongsActivity::Constants::userSettingsFile.Get();
  if (file.empty()) file = Texts::Tr("the settings file");
  return Texts::Format(Texts::Tr(PATTERN),
                       {"--set cdn_host=https://...", "{\"cdn_host\": \"https://...\"}", file});
}

void Show() {
  if (DialogBoxCreator::Instance == nullptr) {
    Debug::LogWarning("no dialog box creator: cannot tell that no content server is set");
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(Text(), DialogBoxType::Info);
}

}  // namespace ContentHostNotice

void ContentHostCheck::Start() {
  if (toldThisRun.Get() || SongsActivity::Constants::HasContentHost()) return;
  // Set before showing, so a start without a dialog creator only logs and is not tried again this
  // run. With a host present the flag stays false.
  toldThisRun.Get() = true;
  ContentHostNotice::Show();
}
