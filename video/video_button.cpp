/*
 * Shows one video as a button that plays it or downloads it first. SetValues picks the action by
 * looking for the finished file; a tap then plays it, or goes through the content host and
 * permission checks to StartVideoDownload. That routine polls a Web request once per frame while a
 * worker writes the file, then announces the video and tries its lyrics. The state is shared
 * through action, isDownloading and request_, which have to change together: CancelDownload and
 * each ending of the routine put all three in order.
 */
#include "video/video_button.h"

#include "audio/talker.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "engine/ui/image.h"
#include "foundation/local_storage.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "menus/helper_2d.h"
#include "platform/host.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "ui/dialog_box_creator.h"
#include "ui/pop_up.h"
#include "video/categories_panel.h"
#include "video/content_host_notice.h"
#include "video/media_player_ui.h"
#include "video/playlist_handler.h"
#include "video/set_video_buttons.h"
#include "video/video_file.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// PopUp passes these texts to Texts::Tr when the toast shows, so a change of wording here also
// changes what is looked up. It drops a text that is already waiting, so several downloads failing
// together can share one toast.
const std::string TOAST_NO_INTERNET = "No Internet Connection";
const std::string TOAST_DOWNLOADED = "successfully downloaded";
const std::string TOAST_NO_SPACE = "there is not enough space on the disk";
const std::string TOAST_DAMAGED = "the video arrived damaged, please tap it again";

// The storage-permission text in an information box with one "OK" button; `onOk` runs when
// it is pressed.
void ShowPermissionBox(std::function<void()> onOk) {
  // Without a creator `onOk` is dropped, and the permission flow that was waiting for it ends
  // here.
  if (DialogBoxCreator::Instance == nullptr) {
    Debug::LogWarning("VideoButton: no dialog box creator to ask for the storage permission");
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      VideoButton::VIDEO_PERM_NOT_GRANTED,
      [onOk = std::move(onOk)](ButtonClickType click) {
        // Closing the box any other way leads nowhere; the user has to tap the video again.
        if (click == ButtonClickType::OPTION1 && onOk) onOk();
      },
      DialogBoxType::Info);
}

bool IsPlayerOpen() {
  return MediaPlayerUI::Instance != nullptr && MediaPlayerUI::Instance->isVideoPlayerOpened;
}

}  // namespace

void VideoButton::Start() {
  SetValues();
}

void VideoButton::OnDestroy() {
  // Both requests are stopped the same way, and one that is already done is only released. Unlike
  // CancelDownload, this deletes no partial files.
  for (auto* held : {&request_, &lyricsRequest_}) {
    if (*held != nullptr && !(*held)->IsDone()) (*held)->Abort();
    held->reset();
  }
}

void VideoButton::SetValues() {
  // The sprite's name becomes the video's name in paths, trace events and VideoLibrary, so it has
  // to be set before the file is looked up below.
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
  // The sticker is switched on only for a big button whose video still has to be downloaded. On a
  // button not marked big, a change to Download leaves it as it was.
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
    // Keeps a later SetAction(Download) from bringing the sticker back.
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
    // During a download the action is normally Play, but SetValues can set it back to Download
    // because the finished file is still missing. This check keeps a tap from starting a second
    // download.
    if (isDownloading) return;
    if (!SongsActivity::Constants::HasContentHost()) {
      ContentHostNotice::Show();
      return;
    }
    StoragePermissionFlow();
    return;
  }
  // Asks the disk again, since action alone is not enough: it is already Play while the download
  // is still running.
  if (CheckIfExist(GetVideoFilePath())) {
    FetchLyricsIfMissing();
    if (PlaylistHandler::Instance != nullptr) PlaylistHandler::Instance->RefreshList();
    if (MediaPlayerUI::Instance != nullptr) MediaPlayerUI::Instance->PlayVideo(this);
    if (SetVideoButtons::Instance != nullptr) SetVideoButtons::Instance->Highlight();
  }
  // Play while the file is missing (a download is running): nothing more.
}

// Does more than answer: a stored file also sets isReadyToPlay. A missing file does not clear the
// flag; RemoveFile does that.
bool VideoButton::CheckIfExist(const std::string& path) {
  bool exists = VideoFile::IsStored(path);
  if (exists) isReadyToPlay = true;
  return exists;
}

std::string VideoButton::GetVideoFolderPath() const {
  // With no host service the folder is relative to the working directory.
  std::string data = Services().host != nullptr ? Services().host->PersistentDataPath() : ".";
  return data + "/" + LOCAL_FOLDER + "/" + identicalFileName;
}

std::string VideoButton::GetVideoFilePath() const {
  // A video named "Cat" is stored as Cat/Cat.mp4 under LOCAL_FOLDER, with its lyrics beside it as
  // Cat/Cat.vtt. RemoveFile can therefore delete both with the one folder.
  return GetVideoFolderPath() + "/" + identicalFileName + ".mp4";
}

std::string VideoButton::GetLyricsFilePath() const {
  return GetVideoFolderPath() + "/" + identicalFileName + ".vtt";
}

std::string VideoButton::GetLyricsUrl() const {
  size_t slash = videoUrl.rfind('/');
  // The lyrics lie next to the video on the server. With videoUrl "animals/cat.mp4" the slash is
  // at 7, so the first 8 characters, "animals/", are kept and lyricsFile is appended. Without a
  // slash the file is looked for directly under the prefix.
  std::string folder = slash == std::string::npos ? "" : videoUrl.substr(0, slash + 1);
  return SongsActivity::Constants::SONGS_CDN_PREFIX + "/" + folder + lyricsFile;
}

void VideoButton::FetchLyricsIfMissing() {
  // Allows one attempt until lyricsTried_ is cleared, so a video whose lyrics fail to arrive does
  // not ask for them again at every tap. A finished video download clears the flag.
  if (lyricsFile.empty() || lyricsTried_ || lyricsRequest_ != nullptr) return;
  if (VideoFile::IsStored(GetLyricsFilePath())) return;
  lyricsTried_ = true;
  StartRoutineWhileInactive(LYRICS_ROUTINE, StartLyricsDownload());
}

Routine VideoButton::StartLyricsDownload() {
  const std::string url = GetLyricsUrl();
  const std::string file = GetLyricsFilePath();
  Web* web = Services().web;
  if (web == nullptr) co_return;
  // The three names are the final file, the partial file and the resume file. No size or checksum
  // is passed, unlike for the video.
  lyricsRequest_ =
      web->Download(url, {file, file + PARTIAL_SUFFIX, file + PARTIAL_SUFFIX + RESUME_SUFFIX});
  while (!lyricsRequest_->IsDone()) co_await NextFrame();
  std::string failure = lyricsRequest_->Error();
  // The error text is copied out first, because the request is gone after this. Releasing it also
  // lets FetchLyricsIfMissing see that nothing is running.
  lyricsRequest_.reset();
  if (!failure.empty()) {
    // No lyrics is all it costs: the video plays without them.
    Debug::LogWarning("VideoButton: no lyrics for {} from {}: {}", identicalFileName, url, failure);
    Trace::Emit("lyrics_failed", {{"name", identicalFileName}, {"reason", failure}});
    co_return;
  }
  Trace::Emit("lyrics_downloaded", {{"name", identicalFileName}, {"file", file}});
  if (MediaPlayerUI::Instance != nullptr) MediaPlayerUI::Instance->OnLyricsArrived(this);
}

bool VideoButton::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (VideoFile::WriteWhole(name, name + PARTIAL_SUFFIX, bytes, error)) return true;
  Debug::LogWarning("VideoButton: cannot write {}: {}", name, error);
  return false;
}

void VideoButton::StoragePermissionFlow() {
  Permissions* permissions = Services().permissions;
  // A platform without a permissions service needs no question and downloads at once.
  if (permissions == nullptr || permissions->CheckPermission(STORAGE_PERMISSION)) {
    BeginDownload();
    return;
  }
  // The box may outlive this button, so its callback holds a weak reference and does nothing once
  // the button is gone.
  WeakRef<VideoButton> self(this);
  ShowPermissionBox([self] {
    if (VideoButton* button = self.Get()) button->OnPermissionDialogClosed(false);
  });
}

// Runs after "OK" in either of two boxes. The first, with denied false, leads to the system's
// permission request. If that is denied, a second box with the same text comes back here with
// denied true and opens the app's settings instead.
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

void VideoButton::BeginDownload() {
  StartRoutineWhileInactive(DOWNLOAD_ROUTINE, StartVideoDownload());
}

void VideoButton::AutoDownloadHandler() {
  BeginDownload();
}

// Returns false when there was nothing to stop. VideoLibrary gets this result through the callback
// registered in StartVideoDownload, and RemoveFile records it in its trace event.
bool VideoButton::CancelDownload(bool keepPartial) {
  if (!isDownloading && request_ == nullptr) return false;
  // The routine has to stop before the request is aborted. Otherwise it could take the abort for a
  // failed download and show an error toast for something the user cancelled.
  StopRoutine(DOWNLOAD_ROUTINE);
  if (request_ != nullptr && !request_->IsDone()) request_->Abort();
  request_.reset();
  // Abort has returned: the worker writes nothing more, so nothing comes back after this.
  if (!keepPartial) {
    VideoFile::RemovePartial(GetVideoFilePath() + PARTIAL_SUFFIX);
    VideoFile::RemovePartial(GetVideoFilePath() + PARTIAL_SUFFIX + RESUME_SUFFIX);
  }
  isDownloading = false;
  HideOverlay();
  SetAction(CurrentAction::Download);
  Trace::Emit("download_cancelled", {{"name", identicalFileName}});
  return true;
}

uint64_t VideoButton::RemoveFile() {
  // Cancelling comes first so that no worker is still writing into the folder deleted below.
  bool stopped = CancelDownload();
  uint64_t bytes = 0;
  if (VideoFile::IsStored(GetVideoFilePath())) {
    std::error_code error;
    // The size has to be read before the folder goes. A video that is not stored, or whose size
    // cannot be read, counts as 0 bytes.
    std::uintmax_t size = std::filesystem::file_size(GetVideoFilePath(), error);
    if (!error) bytes = static_cast<uint64_t>(size);
  }
  LocalStorage::DeleteFolder(GetVideoFolderPath());
  isReadyToPlay = false;
  SetAction(CurrentAction::Download);
  if (PlaylistHandler::Instance != nullptr) PlaylistHandler::Instance->RefreshList();
  Trace::Emit("video_removed",
              {{"name", identicalFileName}, {"bytes", bytes}, {"download_stopped", stopped}});
  VideoLibrary::StoredVideosChanged();
  return bytes;
}

void VideoButton::HideOverlay() {
  if (slider != nullptr) slider->gameObject()->SetActive(false);
}

void VideoButton::ReportProgress(float progress) {
  // At most one event per 5 % step.
  int step = static_cast<int>(std::floor(progress * 20.0f));
  if (step <= reportedStep_) return;
  reportedStep_ = step;
  Trace::Emit("download_progress", {{"name", identicalFileName}, {"progress", step * 5}});
}

Routine VideoButton::StartVideoDownload() {
  if (CategoriesPanel::Instance != nullptr && CategoriesPanel::Instance->isCategoryPanelShowing) {
    if (Talker* talker = Talker::Instance()) talker->PlayOnVideoDownload();
  }
  isDownloading = true;
  WeakRef<VideoButton> self(this);
  // Gives the library a way to cancel this download by name. If the button has been destroyed by
  // then, the callback answers false.
  VideoLibrary::DownloadStarted(identicalFileName, [self] {
    VideoButton* button = self.Get();
    return button != nullptr && button->CancelDownload();
  });
  // Set before the file exists: it hides the download button, and a tap meanwhile takes the play
  // path, which finds no file and does nothing.
  SetAction(CurrentAction::Play);
  const std::string url = *SongsActivity::Constants::SONGS_CDN_PREFIX + "/" + videoUrl;
  Trace::Emit("download_started", {{"name", identicalFileName}, {"url", url}});
  const std::string file = GetVideoFilePath();
  Web* web = Services().web;
  if (web != nullptr) {
    // The expected size and checksum go along with the request; a body that does not fit the list
    // is handled below as Mismatch.
    request_ = web->Download(url, {file, file + PARTIAL_SUFFIX,
                                   file + PARTIAL_SUFFIX + RESUME_SUFFIX, videoSize, videoSha256});
  }
  if (slider != nullptr) {
    // The overlay starts full and shrinks as data arrives: at progress 0.25 its fill is 0.75.
    slider->fillAmount = 1.0f;
    slider->gameObject()->SetActive(true);
  }
  // One below the first step, so that progress 0 is reported too.
  reportedStep_ = -1;

  // The body streams into the partial file on a worker; this only reads what it published.
  while (request_ != nullptr && !request_->IsDone()) {
    float progress = request_->Progress();
    if (slider != nullptr) slider->fillAmount = 1.0f - progress;
    ReportProgress(progress);
    co_await NextFrame();
  }

  // Error and failure are copied here because each branch below releases request_ before it uses
  // them. A missing web client counts as a network failure.
  std::string error = request_ == nullptr ? "no web client" : request_->Error();
  DownloadFailure failure = request_ == nullptr ? DownloadFailure::Network : request_->Failure();
  if (failure == DownloadFailure::NoSpace || failure == DownloadFailure::Disk ||
      failure == DownloadFailure::Mismatch) {
    // The body could not be kept, or is not the video the list names: the download has
    // removed what it had written, so the next tap fetches it whole.
    request_.reset();
    // A disk error shares the toast for missing space; only a mismatch asks the user to tap again.
    PopUp::PopIn(failure == DownloadFailure::Mismatch ? TOAST_DAMAGED : TOAST_NO_SPACE);
    HideOverlay();
    isDownloading = false;
    SetAction(CurrentAction::Download);
    Debug::Log("VideoButton: cannot store {}: {}", identicalFileName, error);
    Trace::Emit("download_failed", {{"name", identicalFileName}, {"reason", error}});
    co_return;
  }
  // Whatever failure is left is shown as a missing connection. Nothing is deleted here, so a
  // partial file can serve the next attempt.
  if (!error.empty()) {
    request_.reset();
    SetAction(CurrentAction::Download);
    PopUp::PopIn(TOAST_NO_INTERNET);
    // The spoken message is left out while the player is open; the toast appears either way.
    if (!IsPlayerOpen()) {
      if (Talker* talker = Talker::Instance()) talker->PlayOnNoInternetConnection();
    }
    HideOverlay();
    isDownloading = false;
    Debug::Log("VideoButton: download of {} failed: {}", identicalFileName, error);
    Trace::Emit("download_failed", {{"name", identicalFileName}, {"reason", error}});
    co_return;
  }
  if (slider != nullptr) slider->fillAmount = 0.0f;
  // The polling loop may end without having seen 1.0, so the last step, 100, is reported here. If
  // it was already sent, nothing happens.
  ReportProgress(1.0f);
  // Both numbers are for the trace event further down and have to be read before the request is
  // released.
  const int64_t bytes = request_->Size();
  const int64_t resumedFrom = request_->ResumedFrom();
  request_.reset();

  // The file was synced and moved into place by the download itself.
  co_await WaitForSeconds(0.2);
  // Together with the wait above, the emptied overlay stays for half a second. isDownloading
  // remains true meanwhile, so CancelDownload still treats the video as being downloaded.
  co_await WaitForSeconds(0.3);
  SetAction(CurrentAction::Play);
  PopUp::PopIn(TOAST_DOWNLOADED);
  isReadyToPlay = true;
  if (PlaylistHandler::Instance != nullptr) PlaylistHandler::Instance->RefreshList();
  if (MediaPlayerUI::Instance != nullptr) MediaPlayerUI::Instance->ShowReferenceButtonImage();
  HideOverlay();
  isDownloading = false;
  Trace::Emit("download_done", {{"name", identicalFileName},
                                {"bytes", bytes},
                                {"resumed_from", resumedFrom},
                                {"file", file}});
  // Told only after the button's own state is final and isDownloading is false.
  VideoLibrary::StoredVideosChanged();
  // The video is complete whatever becomes of its lyrics.
  lyricsTried_ = false;
  // With lyricsTried_ cleared, lyrics that failed to arrive earlier get another attempt.
  FetchLyricsIfMissing();
}
