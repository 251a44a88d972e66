#include "foundation/video_library.h"

#include "engine/run/trace.h"
#include "foundation/hidden_videos.h"
#include "foundation/local_storage.h"
#include "foundation/songs_constants.h"
#include "foundation/video_file.h"
#include "platform/host.h"
#include "platform/platform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

void VideoLibrary::SetCatalogue(std::vector<VideoEntry> videos) {
  *catalogue = std::move(videos);
}

const std::vector<VideoEntry>& VideoLibrary::Catalogue() {
  return *catalogue;
}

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

std::string VideoLibrary::UrlOf(const std::string& cdnPath) {
  return *SongsActivity::Constants::SONGS_CDN_PREFIX + "/" + cdnPath;
}

bool VideoLibrary::IsStored(const std::string& name) {
  return VideoFile::IsStored(FileOf(name));
}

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

void VideoLibrary::SetHidden(const std::string& name, bool hidden) {
  HiddenVideos::SetHidden(name, hidden, Names());
  shownChanged->Invoke();
}

std::shared_ptr<FileDownload> VideoLibrary::StartDownload(const VideoEntry& video) {
  const std::string file = FileOf(video.base);
  VideoDownload& download = (*downloads)[video.base];
  if (download.request != nullptr && !download.request->IsDone()) download.request->Abort();
  download = {};
  download.state = DownloadState::Running;
  if (Web* web = Services().web) {
    download.request = web->Download(
        UrlOf(video.path), {file, file + PARTIAL_SUFFIX, file + PARTIAL_SUFFIX + RESUME_SUFFIX,
                            video.size, video.sha256});
  }
  return download.request;
}

bool VideoLibrary::IsDownloading(const std::string& name) {
  auto it = downloads->find(name);
  return it != downloads->end() && it->second.state == DownloadState::Running;
}

bool VideoLibrary::AnyDownloading() {
  return std::any_of(downloads->begin(), downloads->end(), [](const auto& entry) {
    return entry.second.state == DownloadState::Running;
  });
}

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

void VideoLibrary::DownloadEnded(const std::string& name) {
  auto it = downloads->find(name);
  if (it == downloads->end()) return;
  VideoDownload& download = it->second;
  if (download.request == nullptr) {
    download = {DownloadState::Failed, nullptr, DownloadFailure::Network, "no web client"};
    return;
  }
  download.failure =
      download.request->Error().empty() ? DownloadFailure::None : download.request->Failure();
  download.error = download.request->Error();
  download.state =
      download.failure == DownloadFailure::None ? DownloadState::Idle : DownloadState::Failed;
  download.request.reset();
}

bool VideoLibrary::StopDownload(const std::string& name, bool keepPartial) {
  auto it = downloads->find(name);
  if (it == downloads->end() || it->second.state != DownloadState::Running) return false;
  std::shared_ptr<FileDownload> request = std::move(it->second.request);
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
  std::vector<std::string> running;
  for (const auto& [name, download] : *downloads) {
    if (download.state == DownloadState::Running) running.push_back(name);
  }
  int stopped = 0;
  for (const std::string& name : running) {
    if (StopDownload(name)) ++stopped;
  }
  return stopped;
}

uint64_t VideoLibrary::Remove(const std::string& name) {
  const std::string video = name;
  bool stopped = StopDownload(video);
  uint64_t bytes = 0;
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
