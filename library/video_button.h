#pragma once
// One picture button of the catalogue: the view of one video of the library. Knows its video's
// base name and CDN path, shows whether the file is on the device, and what a tap does (play
// the local file, or fetch it first). While its video downloads, a copy of its picture drawn
// over it shrinks as the progress overlay. The download itself, the files and the stored set
// are the library's: a tap asks the library to start it, and the button shows what the
// library tells of its video's download (started, progress, ended, stopped) and of its
// removal, whoever started it. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/button_type.h"
#include "foundation/video_entry.h"
#include "foundation/video_library.h"
#include "menus/custom_button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Helper2D;
class Image;
class FileDownload;

// What a tap on a video button does.
enum class CurrentAction : int32_t {
  Play = 0,      // the video is on the device, or its download is running
  Download = 1,  // the video must be fetched first
};

class VideoButton : public CustomButton {
 public:
  static inline const std::string VIDEO_PERM_NOT_GRANTED =
      "Hi,Please grant us permission to store the video file on the mobile storage.Select "
      "\"Yes\" in the next dialog.Selecting \"No\" would not allow us to play rhymes video on "
      "your device.Thanks.";
  static inline const std::string STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";
  static inline const std::string& LOCAL_FOLDER = VideoLibrary::LOCAL_FOLDER;
  static inline const std::string LYRICS_ROUTINE = "StartLyricsDownload";
  static inline const std::string& PARTIAL_SUFFIX = VideoLibrary::PARTIAL_SUFFIX;
  static inline const std::string& RESUME_SUFFIX = VideoLibrary::RESUME_SUFFIX;

  // A tap asked to play this button's video, whose file is on the device; the player
  // screen hears it.
  static inline AppLocal<Event<VideoButton*>> playTapped;

  // Base name of the video (the name of the sprite of `image`): names its folder and file.
  std::string identicalFileName;
  // Path of the video on the content CDN, relative to the CDN prefix.
  std::string videoUrl;
  // Name of the video's lyrics file (WebVTT) in the same CDN folder as the video; empty when
  // it has none. Always a plain file name (the content list drops anything else).
  std::string lyricsFile;
  // What the downloaded file must be (from the content list): bytes (-1 unknown) and SHA-256
  // in hex ("" unknown).
  int64_t videoSize = -1;
  std::string videoSha256;
  CurrentAction action = CurrentAction::Download;
  GameObject* download_btn = nullptr;
  // Shown only on big buttons still to be downloaded.
  GameObject* freeSticker = nullptr;
  // The picture the player screen shows as the next video.
  GameObject* Reference = nullptr;
  bool isDownloading = false;
  bool isReadyToPlay = false;
  bool isBigType = true;
  Image* image = nullptr;
  // The progress overlay: the same sprite as `image`, fill amount 1 down to 0.
  Image* slider = nullptr;
  // The first-run pointing hand attached to this button.
  Helper2D* helper = nullptr;

  // Derives name, overlay and action from the file system; run when the button first runs.
  void SetValues();
  // Sets `action` and shows the badge and sticker to match.
  void SetAction(CurrentAction newAction);
  // Scales the badge for the layout and sets isBigType.
  void AdjustVideoButton(ButtonType type);
  // The tap: the click sound, then play or fetch.
  void OnClickHandle() override;
  bool HasOwnTapSound() const override { return true; }
  // True if a file exists at `path`; then also sets isReadyToPlay (never clears it).
  bool CheckIfExist(const std::string& path);

  // <data dir>/PlayLocalFolder/<name> and <data dir>/PlayLocalFolder/<name>/<name>.mp4
  std::string GetVideoFolderPath() const;
  std::string GetVideoFilePath() const;
  // <data dir>/PlayLocalFolder/<name>/<name>.vtt: the lyrics, once downloaded.
  std::string GetLyricsFilePath() const;
  // Where the lyrics come from: the video's URL with its file name replaced by lyricsFile.
  std::string GetLyricsUrl() const;
  // Fetches the lyrics when the video has some that are not on the device, once per run of
  // the button: after its video's download, and when a video that came without them plays.
  // A failure only leaves the video without lyrics.
  void FetchLyricsIfMissing();
  // Writes `bytes` as the file `name`, replacing it. The bytes go to "<name>.part" first and
  // are renamed into place once complete and synced, so the file is never seen half written.
  // True on success; on failure nothing is left at "<name>.part".
  bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Starts the download with no permission flow (the automatic download). `quiet` is for a
  // batch that shows its own progress: the end of this one shows no toast.
  void AutoDownloadHandler(bool quiet = false);
  // Stops a running download for good: the request is aborted and the routine ends without
  // writing anything; the button shows its download badge again. The partial file is removed,
  // or kept for a later resume with `keepPartial`. False when none ran.
  bool CancelDownload(bool keepPartial = false);
  // Takes the video off the device: a running download of it is stopped first, its folder
  // is deleted and the button shows its download badge again. Returns the bytes freed.
  uint64_t RemoveFile();

  // The lyrics download (a step-wise routine started by the name "StartLyricsDownload").
  Routine StartLyricsDownload();

  // The running download (null otherwise): for progress displays and tests.
  std::shared_ptr<FileDownload> CurrentRequest() const;
  // The button's video as the library knows it.
  VideoEntry Entry() const;

 protected:
  void Awake() override;
  void Start() override;
  // A download still running ends with its button (a reload of the main scene); its partial
  // file is kept for a later resume.
  void OnDestroy() override;

 private:
  void StoragePermissionFlow();
  void OnPermissionDialogClosed(bool denied);
  void BeginDownload(bool quiet = false);
  void HideOverlay();
  // What the library tells of a video: this button's view follows when it is its video.
  void OnDownloadStarted(const std::string& name);
  void OnDownloadProgress(const std::string& name, float progress);
  void OnDownloadEnded(const std::string& name);
  void OnDownloadStopped(const std::string& name);
  void OnRemoved(const std::string& name);
  // The view of a download that ended before its end.
  void ShowStopped();

  // The download this button shows (the library holds it).
  std::weak_ptr<FileDownload> started_;
  std::shared_ptr<FileDownload> lyricsRequest_;
  bool lyricsTried_ = false;
};
