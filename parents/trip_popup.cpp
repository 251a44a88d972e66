/*
 * Shows how many of the visible videos are still to be downloaded and how a running download of
 * them goes. Refresh computes everything anew from the video buttons and DownloadAll, and keeps
 * nothing between calls; Open calls it before the popup slides in, and Update repeats it on a
 * timer.
 */
#include "parents/trip_popup.h"

#include "foundation/texts.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/video_file.h"
#include "library/download_all.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

namespace {

// Seconds between two refreshes while the popup is open.
constexpr double REFRESH_EVERY = 0.25;

}  // namespace

void TripPopup::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void TripPopup::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TripPopup::Open() {
  Refresh();
  SlidePopup::Open();
}

void TripPopup::Update() {
  if (RefreshDue(REFRESH_EVERY)) Refresh();
}

void TripPopup::Refresh() {
  DownloadAll* all = DownloadAll::Instance;
  // Every state but Idle counts as running, and without a DownloadAll nothing runs.
  bool running = all && all->state() != DownloadAll::State::Idle;
  int missing = 0;
  std::vector<VideoButton*> shown = SetVideoButtons::ShownButtons();
  for (VideoButton* button : shown) {
    // A video still downloading counts as missing, whatever its file looks like.
    if (button->isDownloading || !VideoFile::IsStored(button->GetVideoFilePath())) ++missing;
  }
  if (missingText) {
    // Hidden videos are not counted as missing, only mentioned once nothing else is: 10 live
    // buttons with 8 shown make 2 hidden. The subtraction is unsigned and relies on the shown
    // buttons being among the live ones.
    size_t hidden = SetVideoButtons::LiveButtons().size() - shown.size();
    if (missing > 0) {
      missingText->text =
          Texts::Format(Texts::Tr(missing == 1 ? "{0} video is not on this device yet"
                                               : "{0} videos are not on this device yet"),
                        {std::to_string(missing)});
    } else if (hidden > 0) {
      missingText->text = Texts::Format(
          Texts::Tr("Every video is on this device but the {0} hidden"), {std::to_string(hidden)});
    } else {
      missingText->text = Texts::Tr("Every video is on this device");
    }
  }
  if (progressText) progressText->text = all ? all->StatusLine() : "";
  if (bar) {
    DownloadAll::Progress progress = all ? all->Current() : DownloadAll::Progress{};
    // Bytes give the finer share, so they are used when their total is known; otherwise finished
    // videos count, 3 of 4 giving 0.75. With neither total the bar is empty, and nothing is
    // divided by zero.
    double share = progress.bytes > 0    ? static_cast<double>(progress.doneBytes) / progress.bytes
                   : progress.videos > 0 ? static_cast<double>(progress.done) / progress.videos
                                         : 0.0;
    bar->fillAmount = static_cast<float>(share);
    // The bar and its track show while a run goes on.
    if (GameObject* track = bar->gameObject()->Parent()) track->SetActive(running);
  }
  std::optional<uint64_t> free = DownloadAll::FreeBytes();
  if (freeText) {
    freeText->text =
        free ? Texts::Format(Texts::Tr("Free space: {0}"), {DownloadAll::Size(*free)}) : "";
  }
  if (downloadButton) downloadButton->SetActive(!running && missing > 0);
  if (stopButton) stopButton->SetActive(running);
}
