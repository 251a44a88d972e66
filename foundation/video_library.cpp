/*
 * Keeps the list of videos and the record of each download, and turns a video's name into its
 * folder, files and address. StartDownload() puts a Running record into the shared map and hands
 * the transfer to the web service. Pump() has to be called again and again: it reports progress
 * and closes finished records through EndDownload(). StopDownload() is the other way out and
 * erases the record. Since event listeners may change the map or the list, names and requests are
 * copied before most events.
 */
#include "foundation/video_library.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "foundation/hidden_videos.h"
#include "foundation/local_storage.h"
#include "foundation/songs_constants.h"
#include "foundation/video_file.h"
#include "platform/host.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

// Replaces the whole list, so pointers from an earlier Find() must not be used afterwards.
void VideoLibrary::SetCatalogue(std::vector<VideoEntry> videos) {
  *catalogue = std::move(videos);
}

const std::vector<VideoEntry>& VideoLibrary::Catalogue() {
  return *catalogue;
}

// Null for an unknown name; of two entries with the same name the first wins.
const VideoEntry* VideoLibrary::Find(const std::string& name) {
  for (const VideoEntry& entry : *catalogue) {
    if (entry.base == name) return &entry;
  }
  return nullptr;
}

std::vector<std::string> VideoLibrary::Names() {
  std::vector<std::string> names;
  names.reserve(catalogue->size());
  for (const VideoEntry& entry : *catalogue) names.push_back(entry.base);
  return names;
}

std::string VideoLibrary::VideosFolder() {
  // Without a host the folder is relative to the working directory.
  std::string data = Services().host != nullptr ? Services().host->PersistentDataPath() : ".";
  return data + "/" + LOCAL_FOLDER;
}

std::string VideoLibrary::FolderOf(const std::string& name) {
  return VideosFolder() + "/" + name;
}

std::string VideoLibrary::FileOf(const std::string& name) {
  return FolderOf(name) + "/" + name + ".mp4";
}

std::string VideoLibrary::LyricsFileOf(const std::string& name) {
  return FolderOf(name) + "/" + name + ".vtt";
}

// The prefix is read on each call, so a changed one applies from the next download on. A path that
// began with a slash would give two in a row.
std::string VideoLibrary::UrlOf(const std::string& cdnPath) {
  return *SongsActivity::Constants::SONGS_CDN_PREFIX + "/" + cdnPath;
}

bool VideoLibrary::IsStored(const std::string& name) {
  return VideoFile::IsStored(FileOf(name));
}

// Follows the catalogue's order and checks the disk for each entry. A stored video that is no
// longer listed is left out.
std::vector<std::string> VideoLibrary::StoredNames() {
  std::vector<std::string> stored;
  for (const VideoEntry& entry : *catalogue) {
    if (IsStored(entry.base)) stored.push_back(entry.base);
  }
  return stored;
}

std::set<std::string> VideoLibrary::HiddenNames() {
  return HiddenVideos::Names();
}

bool VideoLibrary::IsHidden(const std::string& name) {
  return HiddenNames().count(name) > 0;
}

// Listeners are called even when the video was already in the wanted state.
void VideoLibrary::SetHidden(const std::string& name, bool hidden) {
  HiddenVideos::SetHidden(name, hidden, Names());
  shownChanged->Invoke();
}

std::shared_ptr<FileDownload> VideoLibrary::StartDownload(const VideoEntry& video, bool quiet) {
  const std::string name = video.base;
  const std::string file = FileOf(name);
  const std::string url = UrlOf(video.path);
  VideoDownload& download = (*downloads)[name];
  // Two requests for one video would write to the same partial file, so an unfinished earlier one
  // is aborted first.
  if (download.request != nullptr && !download.request->IsDone()) download.request->Abort();
  download = {};
  download.state = DownloadState::Running;
  download.quiet = quiet;
  Trace::Emit("download_started", {{"name", name}, {"url", url}});
  // Without a web service the record stays Running with no request, and the next Pump() ends it as
  // failed. Callers thus learn of it the same way as of any other failure.
  if (Web* web = Services().web) {
    download.request =
        web->Download(url, {file, file + PARTIAL_SUFFIX, file + PARTIAL_SUFFIX + RESUME_SUFFIX,
                            video.size, video.sha256});
  }
  // Copied before the event: a listener may stop this download, which erases the record that
  // `download` refers to.
  std::shared_ptr<FileDownload> request = download.request;
  downloadStarted->Invoke(name);
  return request;
}

bool VideoLibrary::StartDownload(const std::string& name, bool quiet) {
  const VideoEntry* entry = Find(name);
  if (entry == nullptr) return false;
  // Find() points into the catalogue, which a listener could replace while the download starts, so
  // a copy is used.
  const VideoEntry video = *entry;
  StartDownload(video, quiet);
  return true;
}

void VideoLibrary::Pump() {
  // Names are collected first and ended after the loop, because listeners of an ending may add or
  // erase records.
  std::vector<std::string> ending;
  bool running = false;
  for (auto& [name, download] : *downloads) {
    if (download.state != DownloadState::Running) continue;
    running = true;
    const std::shared_ptr<FileDownload>& request = download.request;
    if (request != nullptr && !request->IsDone()) {
      float progress = request->Progress();
      ReportProgress(name, download, progress);
      // Raised inside the loop over the map, so a listener must not stop this download from here.
      downloadProgress->Invoke(name, progress);
      continue;
    }
    bool complete = request != nullptr && request->Error().empty();
    // A negative time means that the end has not been noticed yet. A good download seen complete
    // at 10.0 stays Running until 10.0 + SETTLE_SECONDS, while a failed one ends in this same
    // call.
    if (download.completeAt < 0.0) {
      download.completeAt = Time::time();
      if (complete) {
        ReportProgress(name, download, 1.0f);
        downloadProgress->Invoke(name, 1.0f);
      }
    }
    if (!complete || Time::time() >= download.completeAt + SETTLE_SECONDS) ending.push_back(name);
  }
  for (const std::string& name : ending) EndDownload(name);
  // Each download's end is seen by the next frame, which must not wait for the frame rate.
  if (running) Engine::Get().RequestFrameIn(0.0);
}

void VideoLibrary::ReportProgress(const std::string& name, VideoDownload& download,
                                  float progress) {
  // At most one event per 5 % step.
  int step = static_cast<int>(std::floor(progress * 20.0f));
  // A progress of 0.37 gives 7.4, so step 7 and an event for 35 %; the next comes at 0.40. After a
  // jump the steps in between are not sent.
  if (step <= download.reportedStep) return;
  download.reportedStep = step;
  Trace::Emit("download_progress", {{"name", name}, {"progress", step * 5}});
}

void VideoLibrary::EndDownload(const std::string& name) {
  auto it = downloads->find(name);
  if (it == downloads->end() || it->second.state != DownloadState::Running) return;
  // DownloadEnded() drops the record's request, but its error and sizes are still needed below.
  const std::shared_ptr<FileDownload> request = it->second.request;
  // The state changes before the event, so a listener finds the video no longer downloading and
  // may start it again.
  DownloadEnded(name);
  const std::string video = name;
  downloadEnded->Invoke(video);
  if (request == nullptr || !request->Error().empty()) {
    const std::string error = request == nullptr ? "no web client" : request->Error();
    Debug::Log("VideoLibrary: download of {} failed: {}", video, error);
    Trace::Emit("download_failed", {{"name", video}, {"reason", error}});
    return;
  }
  // The playlist, the player's next picture and the settings' storage line follow.
  StoredVideosChanged();
  Trace::Emit("download_done", {{"name", video},
                                {"bytes", request->Size()},
                                {"resumed_from", request->ResumedFrom()},
                                {"file", FileOf(video)}});
}

// Still true during the settling time after the last byte.
bool VideoLibrary::IsDownloading(const std::string& name) {
  auto it = downloads->find(name);
  return it != downloads->end() && it->second.state == DownloadState::Running;
}

bool VideoLibrary::AnyDownloading() {
  return std::any_of(downloads->begin(), downloads->end(), [](const auto& entry) {
    return entry.second.state == DownloadState::Running;
  });
}

// Null for an unknown video and also once a download has ended, so Progress() then falls back to
// 0.
std::shared_ptr<FileDownload> VideoLibrary::RequestOf(const std::string& name) {
  auto it = downloads->find(name);
  return it != downloads->end() ? it->second.request : nullptr;
}

float VideoLibrary::Progress(const std::string& name) {
  std::shared_ptr<FileDownload> request = RequestOf(name);
  return request != nullptr ? request->Progress() : 0.0f;
}

VideoDownload VideoLibrary::DownloadOf(const std::string& name) {
  auto it = downloads->find(name);
  return it != downloads->end() ? it->second : VideoDownload{};
}

// Moves the outcome from the request into the record. A second call changes nothing, since the
// state is no longer Running.
void VideoLibrary::DownloadEnded(const std::string& name) {
  auto it = downloads->find(name);
  if (it == downloads->end()) return;
  VideoDownload& download = it->second;
  if (download.state != DownloadState::Running) return;
  if (download.request == nullptr) {
    download.state = DownloadState::Failed;
    download.failure = DownloadFailure::Network;
    download.error = "no web client";
    return;
  }
  download.failure =
      download.request->Error().empty() ? DownloadFailure::None : download.request->Failure();
  // An error is never a good end, whatever kind it names.
  if (!download.request->Error().empty() && download.failure == DownloadFailure::None)
    download.failure = DownloadFailure::Network;
  download.error = download.request->Error();
  download.state =
      download.failure == DownloadFailure::None ? DownloadState::Idle : DownloadState::Failed;
  // Comes last, because the failure and the error text are read from the request.
  download.request.reset();
}

bool VideoLibrary::StopDownload(const std::string& name, bool keepPartial) {
  auto it = downloads->find(name);
  if (it == downloads->end() || it->second.state != DownloadState::Running) return false;
  std::shared_ptr<FileDownload> request = std::move(it->second.request);
  // The request is moved out first, as erasing destroys the record. `name` is read again below, so
  // it must not be a reference to the map's own key.
  downloads->erase(it);
  if (request != nullptr && !request->IsDone()) request->Abort();
  // Abort has returned: the worker writes nothing more, so nothing comes back after this.
  if (!keepPartial) {
    const std::string partial = FileOf(name) + PARTIAL_SUFFIX;
    VideoFile::RemovePartial(partial);
    VideoFile::RemovePartial(partial + RESUME_SUFFIX);
  }
  const std::string stopped = name;
  downloadStopped->Invoke(stopped);
  return true;
}

int VideoLibrary::StopAllDownloads() {
  stopping->Invoke();
  // StopDownload() erases from the map, so the names are copied before the first one is stopped.
  std::vector<std::string> running;
  for (const auto& [name, download] : *downloads) {
    if (download.state == DownloadState::Running) running.push_back(name);
  }
  int stopped = 0;
  for (const std::string& name : running) {
    // A listener may already have stopped a later one, which is then not counted.
    if (StopDownload(name)) ++stopped;
  }
  return stopped;
}

uint64_t VideoLibrary::Remove(const std::string& name) {
  const std::string video = name;
  // Stopping comes first, so that no worker writes into the folder while it is deleted.
  bool stopped = StopDownload(video);
  uint64_t bytes = 0;
  // Measured before the deletion. Without a finished video the result is 0, even if a partial file
  // existed.
  if (IsStored(video)) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(FileOf(video), error);
    if (!error) bytes = static_cast<uint64_t>(size);
  }
  LocalStorage::DeleteFolder(FolderOf(video));
  removed->Invoke(video);
  StoredVideosChanged();
  Trace::Emit("video_removed", {{"name", video}, {"bytes", bytes}, {"download_stopped", stopped}});
  return bytes;
}
