#pragma once
// The videos of the running app below its views: the catalogue in row order, where each
// video's files live on the device, which videos are stored and which a parent has hidden,
// and each video's download (its request, its progress and how the last one ended). The views
// (the buttons, the playlist, the player, the parents' screens and the settings' erase) call it
// and hear its events, so none of them needs to know the others. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "foundation/video_entry.h"
#include "platform/web.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Where a video's download stands.
enum class DownloadState {
  Idle,     // none ran, or the last one was stopped or ended well
  Running,  // a request streams the file
  Failed,   // the last one ended with a failure (kept until the next starts)
};

struct VideoDownload {
  DownloadState state = DownloadState::Idle;
  // The running request; null otherwise.
  std::shared_ptr<FileDownload> request;
  // How the last download ended; None while running or after a good end.
  DownloadFailure failure = DownloadFailure::None;
  std::string error;
  // Started for a batch that shows its own progress ("Download all"): its end shows no toast.
  bool quiet = false;
  // When the request was seen complete (in scaled seconds); negative while it streams.
  double completeAt = -1.0;
  // The last progress step reported to the trace (in 5 % steps).
  int reportedStep = -1;
};

class VideoLibrary {
 public:
  // The folder below the data dir that holds one folder per video.
  static inline const std::string LOCAL_FOLDER = "PlayLocalFolder";
  // Suffix of the file a download is written to before it is renamed into place.
  static inline const std::string PARTIAL_SUFFIX = ".part";
  // Suffix, after PARTIAL_SUFFIX, of the resume data kept beside a partial file.
  static inline const std::string RESUME_SUFFIX = ".resume";

  // ---- the catalogue ----
  // The videos of the row, in row order (the main screen sets it when it builds the row).
  static void SetCatalogue(std::vector<VideoEntry> videos);
  static const std::vector<VideoEntry>& Catalogue();
  // The entry of `name`, or null.
  static const VideoEntry* Find(const std::string& name);
  // The catalogue's base names, in order.
  static std::vector<std::string> Names();

  // ---- where the files live ----
  // <data dir>/PlayLocalFolder, .../<name>, .../<name>/<name>.mp4 and .../<name>/<name>.vtt
  static std::string VideosFolder();
  static std::string FolderOf(const std::string& name);
  static std::string FileOf(const std::string& name);
  static std::string LyricsFileOf(const std::string& name);
  // The full address of a path below the content CDN prefix.
  static std::string UrlOf(const std::string& cdnPath);
  // The finished file of `name` is on the device (a partial one never counts).
  static bool IsStored(const std::string& name);
  // The catalogue's videos on the device, in row order.
  static std::vector<std::string> StoredNames();

  // ---- hidden videos ----
  static std::set<std::string> HiddenNames();
  static bool IsHidden(const std::string& name);
  // Hides or shows one video (the stored list keeps only names of the catalogue) and tells
  // `shownChanged`.
  static void SetHidden(const std::string& name, bool hidden);

  // ---- downloads ----
  // Starts streaming `video` into its file (with its size and SHA-256 to match, and from a
  // partial file an earlier run left) and tells `downloadStarted`. A running download of the
  // same video is replaced. `quiet`: for a batch that shows its own progress. Returns the
  // request, null without a web client (that download ends with the next look).
  static std::shared_ptr<FileDownload> StartDownload(const VideoEntry& video, bool quiet = false);
  // The same for the catalogue's video `name`; false when the catalogue has none of that name.
  static bool StartDownload(const std::string& name, bool quiet);
  // One look at the running downloads, once a frame (the app runs it among the platform
  // pumps): tells each one's progress, and ends each that is done. A failed one ends at once;
  // a complete one SETTLE_SECONDS later, the time its button takes to turn playable.
  static void Pump();
  static constexpr double SETTLE_SECONDS = 0.5;
  static bool IsDownloading(const std::string& name);
  static bool AnyDownloading();
  // The running request of `name`, or null.
  static std::shared_ptr<FileDownload> RequestOf(const std::string& name);
  // From 0 to 1 while running; 0 otherwise.
  static float Progress(const std::string& name);
  // The state of `name`'s download (Idle for one never started).
  static VideoDownload DownloadOf(const std::string& name);
  // The request of `name` is done: records how it ended and lets it go (nothing when no
  // download of `name` runs). Pump does this itself when it ends a download.
  static void DownloadEnded(const std::string& name);
  // Stops the download of `name` so that it writes nothing more, removes its partial file
  // unless `keepPartial`, and tells `downloadStopped`. False when none ran.
  static bool StopDownload(const std::string& name, bool keepPartial = false);
  // Stops every running download, after telling `stopping` (so that nothing starts the next
  // ones meanwhile). Returns how many were stopped.
  static int StopAllDownloads();

  // ---- the stored set ----
  // Takes `name` off the device: its download is stopped first, its folder deleted; tells
  // `removed` and `storedChanged`. Returns the bytes freed.
  static uint64_t Remove(const std::string& name);
  // The videos on the device have changed (a download finished, one or all were removed).
  static void StoredVideosChanged() { storedChanged->Invoke(); }

  // ---- the player ----
  // The video on the full-screen player; empty while it is closed.
  static const std::string& Playing() { return *playing; }
  static void SetPlaying(const std::string& name) { *playing = name; }

  // Heard before the downloads are stopped, so that nothing starts another meanwhile.
  static inline AppLocal<Event<>> stopping;
  // A video's download has started (its name).
  static inline AppLocal<Event<const std::string&>> downloadStarted;
  // A running download's progress, from 0 to 1 (its name, the fraction).
  static inline AppLocal<Event<const std::string&, float>> downloadProgress;
  // A video's download has come to its end, good or failed (DownloadOf tells how), just
  // before the stored set follows. Not heard for a download that was stopped.
  static inline AppLocal<Event<const std::string&>> downloadEnded;
  static inline AppLocal<Event<>> storedChanged;
  // A video's download was stopped before its end (its name).
  static inline AppLocal<Event<const std::string&>> downloadStopped;
  // A video was taken off the device (its name).
  static inline AppLocal<Event<const std::string&>> removed;
  // A video's lyrics were just stored (its name).
  static inline AppLocal<Event<const std::string&>> lyricsArrived;
  // A video was hidden or shown again.
  static inline AppLocal<Event<>> shownChanged;

 private:
  static void ReportProgress(const std::string& name, VideoDownload& download, float progress);
  // Records how the download of `name` ended, tells `downloadEnded`, then the stored set.
  static void EndDownload(const std::string& name);

  static inline AppLocal<std::vector<VideoEntry>> catalogue;
  static inline AppLocal<std::map<std::string, VideoDownload>> downloads;
  static inline AppLocal<std::string> playing;
};
