/*
 * Fills the rows from one page of the catalogue and keeps them current. Open takes the catalogue
 * from VideoLibrary, or loads it, and ShowPage sets what depends on the page: pictures, titles,
 * page text and arrows. ShowPage ends in Refresh, which sets what can change at any time, the
 * switches, statuses and remove buttons, and which Update repeats on a timer. EntryOf maps a row
 * to its video, and both row actions stop when it gives null.
 */
#include "parents/rhymes_popup.h"

#include "foundation/texts.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/video_file.h"
#include "foundation/video_library.h"
#include "library/download_all.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "platform/web.h"
#include "ui/dialog_box_creator.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Seconds between two refreshes of the rows while the popup is open (download progress).
constexpr double REFRESH_EVERY = 0.25;

// A running download is looked at before the file, so its progress shows rather than a size. The
// percentage is rounded down: 0.996 gives 99, and 100 appears only once the progress reaches 1.
std::string StatusOf(VideoButton* button) {
  if (!button) return "";
  if (button->isDownloading) {
    float progress = VideoLibrary::Progress(button->identicalFileName);
    return Texts::Format(Texts::Tr("Downloading {0} %"),
                         {std::to_string(static_cast<int>(std::floor(progress * 100.0f)))});
  }
  std::string file = button->GetVideoFilePath();
  if (!VideoFile::IsStored(file)) return Texts::Tr("Not on the device");
  std::error_code error;
  std::uintmax_t bytes = std::filesystem::file_size(file, error);
  // A file whose size cannot be read still counts as stored; only the number is left out.
  return error ? Texts::Tr("On the device") : DownloadAll::Size(bytes);
}

}  // namespace

void RhymesPopup::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void RhymesPopup::OnDestroy() {
  // A popup created later may have taken Instance over; it must not be cleared then.
  if (Instance == this) Instance = nullptr;
}

void RhymesPopup::Open() {
  std::string error;
  // The row's catalogue; read from the content list when no row was built.
  catalogue_ = VideoLibrary::Catalogue();
  if (catalogue_.empty()) {
    if (!VideoCatalogue::Load(Assets::Root() + "/videos.json", catalogue_, error)) {
      // A failed load is only logged; the popup still opens.
      Debug::LogWarning("choose the rhymes: {}", error);
    }
    VideoLibrary::SetCatalogue(catalogue_);
  }
  ShowPage(0);
  SlidePopup::Open();
}

// With 6 rows a page, row 3 of page_ 2 is entry 15. A row outside the page or past the last entry
// gives null. The pointer goes into catalogue_, so it must not be kept past the next Open, which
// replaces the list.
const VideoEntry* RhymesPopup::EntryOf(int row) const {
  size_t index = static_cast<size_t>(page_ * ROWS + row);
  return row >= 0 && row < ROWS && index < catalogue_.size() ? &catalogue_[index] : nullptr;
}

void RhymesPopup::Flip(int pages) {
  ShowPage(page_ + pages);
}

void RhymesPopup::ShowPage(int page) {
  // Rounds up: 13 videos make (13 + 5) / 6 = 3 pages. An empty catalogue counts as one page, which
  // keeps the clamp's upper bound from going below 0.
  int pages = std::max(1, static_cast<int>((catalogue_.size() + ROWS - 1) / ROWS));
  page_ = std::clamp(page, 0, pages - 1);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const VideoEntry* entry = EntryOf(i);
    const Row& row = rows[static_cast<size_t>(i)];
    if (row.root) row.root->SetActive(entry != nullptr);
    if (!entry) continue;
    if (row.picture) row.picture->sprite = Assets::Sprite("thumbnail." + entry->base);
    if (row.title) row.title->text = entry->title;
  }
  if (pageText) {
    pageText->text = Texts::Format(Texts::Tr("Page {0} of {1}"),
                                   {std::to_string(page_ + 1), std::to_string(pages)});
  }
  if (previousPage) previousPage->SetActive(page_ > 0);
  if (nextPage) nextPage->SetActive(page_ + 1 < pages);
  Refresh();
}

void RhymesPopup::Refresh() {
  std::set<std::string> hidden = VideoLibrary::HiddenNames();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const VideoEntry* entry = EntryOf(i);
    if (!entry) continue;
    const Row& row = rows[static_cast<size_t>(i)];
    VideoButton* button = SetVideoButtons::Find(entry->base);
    if (row.shown) row.shown->SetIsOn(!hidden.count(entry->base), false);
    if (row.status) row.status->text = StatusOf(button);
    // A running download can be removed too, before its file is complete.
    bool removable =
        button && (button->isDownloading || VideoFile::IsStored(button->GetVideoFilePath()));
    if (row.remove) row.remove->SetActive(removable);
  }
}

void RhymesPopup::Update() {
  if (RefreshDue(REFRESH_EVERY)) Refresh();
}

void RhymesPopup::SetShown(int row, bool shown) {
  const VideoEntry* entry = EntryOf(row);
  if (!entry) return;
  // The row lays itself out again.
  VideoLibrary::SetHidden(entry->base, !shown);
  Refresh();
}

void RhymesPopup::AskRemove(int row) {
  const VideoEntry* entry = EntryOf(row);
  if (!entry || !DialogBoxCreator::Instance) return;
  // The question is answered later, when the page may have been flipped or the popup destroyed, so
  // the callback holds the name and a weak reference instead of the entry and `this`.
  std::string base = entry->base;
  WeakRef<RhymesPopup> self(this);
  DialogBoxCreator::Instance->CreateNewDialogBox(
      REMOVE_QUESTION, "Yes", "No",
      [self, base](ButtonClickType click) {
        if (click != ButtonClickType::OPTION1) return;
        if (DownloadAll::Instance) DownloadAll::Instance->Forget(base);
        VideoLibrary::Remove(base);
        // The removal goes ahead without the popup; only the redraw needs it.
        if (RhymesPopup* popup = self.Get()) popup->Refresh();
      },
      DialogBoxType::Info, false);
}

void RhymeSwitch::OnClickHandle() {
  // The base class handles the click first, so IsOn below reads the new position.
  ButtonSlider::OnClickHandle();
  if (bg && RhymesPopup::Instance) RhymesPopup::Instance->SetShown(row, bg->IsOn());
}
