/*
 * Turns taps into requests to the video library, and the library's events into what the button
 * shows. A tap on a missing video passes the content host check and the storage permission, then
 * BeginDownload asks the library; the progress overlay appears when the library's start event
 * comes back. Each handler drops events that carry another video's name, so a download started
 * elsewhere looks the same here. The button itself fetches just the lyrics, in a routine that
 * starts once the video has arrived or when it is played.
 */
#include "library/video_button.h"

#include "audio/talker.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "engine/ui/image.h"
#include "foundation/local_storage.h"
#include "foundation/songs_constants.h"
#include "foundation/video_file.h"
#include "foundation/video_library.h"
#include "library/categories_panel.h"
#include "library/content_host_notice.h"
#include "menus/helper_2d.h"
#include "platform/host.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "ui/dialog_box_creator.h"
#include "ui/pop_up.h"

namespace {

const std::string TOAST_NO_INTERNET = "No Internet Connection";
const std::string TOAST_DOWNLOADED = "successfully downloaded";
const std::string TOAST_NO_SPACE = "there is not enough space on the disk";
const std::string TOAST_DAMAGED = "the video arrived damaged, please tap it again";

// The storage-permission text in an information box with one "OK" button; `onOk` runs when
// it is pressed.
void ShowPermissionBox(std::function<void()> onOk) {
  // Without a dialog box creator `onOk` never runs, so the permission flow ends here and no
  // download starts.
  if (DialogBoxCreator::Instance == nullptr) {
    Debug::LogWarning("VideoButton: no dialog box creator to ask for the storage permission");
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      VideoButton::VIDEO_PERM_NOT_GRANTED,
      [onOk = std::move(onOk)](ButtonClickType click) {
        if (click == ButtonClickType::OPTION1 && onOk) onOk();
      },
      DialogBoxType::Info);
}

bool IsPlayerOpen() {
  return !VideoLibrary::Playing().empty();
}

}  // namespace

void VideoButton::Awake() {
  CustomButton::Awake();
  VideoLibrary::downloadStarted->Subscribe(this, &VideoButton::OnDownloadStarted);
  VideoLibrary::downloadProgress->Subscribe(this, &VideoButton::OnDownloadProgress);
  VideoLibrary::downloadEnded->Subscribe(this, &VideoButton::OnDownloadEnded);
  VideoLibrary::downloadStopped->Subscribe(this, &VideoButton::OnDownloadStopped);
  VideoLibrary::removed->Subscribe(this, &VideoButton::OnRemoved);
}

void VideoButton::Start() {
  SetValues();
}

void VideoButton::OnDestroy() {
  // The subscriptions go first, so the stop below cannot call back into a button that is being
  // destroyed.
  VideoLibrary::downloadStarted->Unsubscribe(this, &VideoButton::OnDownloadStarted);
  VideoLibrary::downloadProgress->Unsubscribe(this, &VideoButton::OnDownloadProgress);
  VideoLibrary::downloadEnded->Unsubscribe(this, &VideoButton::OnDownloadEnded);
  VideoLibrary::downloadStopped->Unsubscribe(this, &VideoButton::OnDownloadStopped);
  VideoLibrary::removed->Unsubscribe(this, &VideoButton::OnRemoved);
  // Only the download this button shows (a newer button of the same video may show its own),
  // and only while it streams: a complete file is the library's to end.
  std::shared_ptr<FileDownload> started = started_.lock();
  if (started != nullptr && !started->IsDone() &&
      started == VideoLibrary::RequestOf(identicalFileName)) {
    VideoLibrary::StopDownload(identicalFileName, true);
  }
  if (lyricsRequest_ != nullptr && !lyricsRequest_->IsDone()) lyricsRequest_->Abort();
  lyricsRequest_.reset();
}

std::shared_ptr<FileDownload> VideoButton::CurrentRequest() const {
  return VideoLibrary::RequestOf(identicalFileName);
}

VideoEntry VideoButton::Entry() const {
  return {identicalFileName, "", "", videoUrl, lyricsFile, videoSize, videoSha256};
}

void VideoButton::SetValues() {
  // The name comes first: the path checked below is built from it.
  if (image != nullptr) identicalFileName = image->sprite.name;
  if (slider != nullptr) {
    if (image != nullptr) slider->sprite = image->sprite;
    slider->gameObject()->SetActive(false);
  }
  // A partial file left by a download that was cut off never counts; it is kept so that the
  // next download of this video can go on from it.
  if (CheckIfExist(GetVideoFilePath())) {
    action = CurrentAction::Play;
  } else {
    action = CurrentAction::Download;
  }
  SetAction(action);
}

void VideoButton::SetAction(CurrentAction newAction) {
  action = newAction;
  bool download = action == CurrentAction::Download;
  if (download_btn != nullptr) download_btn->SetActive(download);
  if (freeSticker != nullptr) {
    if (!download) {
      freeSticker->SetActive(false);
    } else if (isBigType) {
      freeSticker->SetActive(true);
    }
  }
}

void VideoButton::AdjustVideoButton(ButtonType type) {
  if (type == ButtonType::Small) {
    if (download_btn != nullptr) download_btn->transform.localScale = {0.3f, 0.3f, 0.3f};
    if (freeSticker != nullptr) freeSticker->SetActive(false);
    // With isBigType off, a later SetAction(Download) does not bring the sticker back on a small
    // button.
    isBigType = false;
    return;
  }
  if (download_btn != nullptr) download_btn->transform.localScale = {0.64f, 0.64f, 0.64f};
  if (action == CurrentAction::Download) {
    if (freeSticker != nullptr) freeSticker->SetActive(true);
    isBigType = true;
  }
}

void VideoButton::OnClickHandle() {
  CustomButton::OnClickHandle();
  if (Helper2D* pointer = Helper2D::Instance()) pointer->HideHelper();
  Trace::Emit("video_tapped", {{"name", identicalFileName},
                               {"action", action == CurrentAction::Play ? "play" : "download"},
                               {"downloading", isDownloading}});
  if (action == CurrentAction::Download) {
    if (isDownloading) return;
    // Checked before the permission flow, so the user is not asked for a permission when there is
    // nowhere to download from.
    if (!SongsActivity::Constants::HasContentHost()) {
      ContentHostNotice::Show();
      return;
    }
    StoragePermissionFlow();
    return;
  }
  if (CheckIfExist(GetVideoFilePath())) {
    // The lyrics are asked for before the player is told, but do not hold it up: they are
    // announced later through lyricsArrived.
    FetchLyricsIfMissing();
    playTapped->Invoke(this);
  }
  // Play while the file is missing (a download is running): nothing more.
}

bool VideoButton::CheckIfExist(const std::string& path) {
  bool exists = VideoFile::IsStored(path);
  if (exists) isReadyToPlay = true;
  return exists;
}

std::string VideoButton::GetVideoFolderPath() const {
  return VideoLibrary::FolderOf(identicalFileName);
}

std::string VideoButton::GetVideoFilePath() const {
  return VideoLibrary::FileOf(identicalFileName);
}

std::string VideoButton::GetLyricsFilePath() const {
  return VideoLibrary::LyricsFileOf(identicalFileName);
}

std::string VideoButton::GetLyricsUrl() const {
  // A videoUrl of "songs/a/a.mp4" with the lyrics file "a.vtt" gives "songs/a/a.vtt"; a path
  // without a slash gives the lyrics file name alone. UrlOf then makes the URL of it.
  size_t slash = videoUrl.rfind('/');
  std::string folder = slash == std::string::npos ? "" : videoUrl.substr(0, slash + 1);
  return VideoLibrary::UrlOf(folder + lyricsFile);
}

void VideoButton::FetchLyricsIfMissing() {
  // A running request or an earlier try ends it here, so a failed fetch is not repeated at each
  // tap; the successful end of a new video download clears lyricsTried_ and allows one more.
  if (lyricsFile.empty() || lyricsTried_ || lyricsRequest_ != nullptr) return;
  if (VideoFile::IsStored(GetLyricsFilePath())) return;
  lyricsTried_ = true;
  StartRoutineWhileInactive(LYRICS_ROUTINE, StartLyricsDownload());
}

Routine VideoButton::StartLyricsDownload() {
  const std::string url = GetLyricsUrl();
  const std::string file = GetLyricsFilePath();
  Web* web = Services().web;
  // lyricsTried_ stays set, so without a web service the next tap does not try again.
  if (web == nullptr) co_return;
  lyricsRequest_ =
      web->Download(url, {file, file + PARTIAL_SUFFIX, file + PARTIAL_SUFFIX + RESUME_SUFFIX});
  while (!lyricsRequest_->IsDone()) co_await NextFrame();
  // The error is copied out before the request is let go; a null lyricsRequest_ is what tells
  // FetchLyricsIfMissing that no fetch is running.
  std::string failure = lyricsRequest_->Error();
  lyricsRequest_.reset();
  if (!failure.empty()) {
    // No lyrics is all it costs: the video plays without them.
    Debug::LogWarning("VideoButton: no lyrics for {} from {}: {}", identicalFileName, url, failure);
    Trace::Emit("lyrics_failed", {{"name", identicalFileName}, {"reason", failure}});
    co_return;
  }
  Trace::Emit("lyrics_downloaded", {{"name", identicalFileName}, {"file", file}});
  VideoLibrary::lyricsArrived->Invoke(identicalFileName);
}

bool VideoButton::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (VideoFile::WriteWhole(name, name + PARTIAL_SUFFIX, bytes, error)) return true;
  Debug::LogWarning("VideoButton: cannot write {}: {}", name, error);
  return false;
}

void VideoButton::StoragePermissionFlow() {
  Permissions* permissions = Services().permissions;
  // Where there is no permission service there is nothing to ask, and the download starts at once.
  if (permissions == nullptr || permissions->CheckPermission(STORAGE_PERMISSION)) {
    BeginDownload();
    return;
  }
  // The box may still be open when the button is destroyed, hence the weak reference.
  WeakRef<VideoButton> self(this);
  ShowPermissionBox([self] {
    if (VideoButton* button = self.Get()) button->OnPermissionDialogClosed(false);
  });
}

// Runs after either box: `denied` is false for the first, whose OK leads to the permission
// request, and true for the second, shown once that was refused, whose OK opens the app's
// settings. Neither path starts the download itself.
void VideoButton::OnPermissionDialogClosed(bool denied) {
  Permissions* permissions = Services().permissions;
  if (permissions == nullptr) return;
  if (denied) {
    permissions->OpenAppSettings();
    return;
  }
  WeakRef<VideoButton> self(this);
  permissions->RequestPermission(STORAGE_PERMISSION, [self](PermissionAnswer answer) {
    // Granted or undecided: nothing more, the user taps the video again.
    if (answer != PermissionAnswer::Denied || !self) return;
    ShowPermissionBox([self] {
      if (VideoButton* button = self.Get()) button->OnPermissionDialogClosed(true);
    });
  });
}

void VideoButton::BeginDownload(bool quiet) {
  // The library tells every view of the video that it has started, this one included.
  VideoLibrary::StartDownload(Entry(), quiet);
}

void VideoButton::AutoDownloadHandler(bool quiet) {
  BeginDownload(quiet);
}

// ShowStopped runs either way: through OnDownloadStopped when the library stopped a download,
// directly when it had none to stop.
bool VideoButton::CancelDownload(bool keepPartial) {
  // Both the view's flag and the library are asked, so a button left marked with no download
  // behind it can still be reset.
  if (!isDownloading && CurrentRequest() == nullptr) return false;
  // The library tells every view of the video, this one included; with nothing running
  // there, only this view is reset.
  if (!VideoLibrary::StopDownload(identicalFileName, keepPartial)) ShowStopped();
  return true;
}

void VideoButton::OnDownloadStopped(const std::string& name) {
  if (name == identicalFileName) ShowStopped();
}

void VideoButton::ShowStopped() {
  isDownloading = false;
  HideOverlay();
  SetAction(CurrentAction::Download);
  Trace::Emit("download_cancelled", {{"name", identicalFileName}});
}

// The view is not touched here: the library's removed event reaches OnRemoved, in this button and
// in any other of the same video.
uint64_t VideoButton::RemoveFile() {
  return VideoLibrary::Remove(identicalFileName);
}

void VideoButton::OnRemoved(const std::string& name) {
  if (name != identicalFileName) return;
  // CheckIfExist sets this flag but never clears it, so the removal has to.
  isReadyToPlay = false;
  SetAction(CurrentAction::Download);
}

void VideoButton::HideOverlay() {
  if (slider != nullptr) slider->gameObject()->SetActive(false);
}

void VideoButton::OnDownloadStarted(const std::string& name) {
  if (name != identicalFileName) return;
  if (CategoriesPanel::Instance != nullptr && CategoriesPanel::Instance->isCategoryPanelShowing) {
    if (Talker* talker = Talker::Instance()) talker->PlayOnVideoDownload();
  }
  isDownloading = true;
  // Play is set although the file is not there yet: it hides the badge and the sticker, and a tap
  // meanwhile finds no file in OnClickHandle and does nothing more.
  SetAction(CurrentAction::Play);
  // Held weakly, so the button does not keep the request alive; OnDestroy compares it with the
  // library's current one to decide whether to stop it.
  started_ = VideoLibrary::RequestOf(name);
  if (slider != nullptr) {
    slider->fillAmount = 1.0f;
    slider->gameObject()->SetActive(true);
  }
}

void VideoButton::OnDownloadProgress(const std::string& name, float progress) {
  // At a progress of 0.25 the overlay's fill amount is 0.75.
  if (name == identicalFileName && slider != nullptr) slider->fillAmount = 1.0f - progress;
}

void VideoButton::OnDownloadEnded(const std::string& name) {
  if (name != identicalFileName) return;
  // The library's record gives both the cause of the end and whether the download was quiet; quiet
  // holds back the success toast only, failures are still shown.
  VideoDownload download = VideoLibrary::DownloadOf(name);
  started_.reset();
  isDownloading = false;
  HideOverlay();
  switch (download.failure) {
    case DownloadFailure::None:
      SetAction(CurrentAction::Play);
      // A batch's videos end quietly: one toast a video would cover its popup for the whole run.
      if (!download.quiet) PopUp::PopIn(TOAST_DOWNLOADED);
      isReadyToPlay = true;
      // The video is complete whatever becomes of its lyrics.
      lyricsTried_ = false;
      FetchLyricsIfMissing();
      return;
    case DownloadFailure::NoSpace:
    case DownloadFailure::Disk:
    case DownloadFailure::Mismatch:
      // The body could not be kept, or is not the video the list names: the download has
      // removed what it had written, so the next tap fetches it whole.
      PopUp::PopIn(download.failure == DownloadFailure::Mismatch ? TOAST_DAMAGED : TOAST_NO_SPACE);
      SetAction(CurrentAction::Download);
      return;
    // The remaining failures are all reported as a missing connection.
    default:
      SetAction(CurrentAction::Download);
      PopUp::PopIn(TOAST_NO_INTERNET);
      // The spoken notice is left out while a video plays, so that it does not talk over it; the
      // toast is shown either way.
      if (!IsPlayerOpen()) {
        if (Talker* talker = Talker::Instance()) talker->PlayOnNoInternetConnection();
      }
      return;
  }
}
