/*
 * Downloads every catalogue video that is neither hidden nor already stored, as one run that
 * survives a restart. Begin asks for the list of sizes, Update polls for the answer, and OnSizes
 * compares the total with the free space before the run starts. From then on Step looks at the
 * library every 0.2 s, starts waiting videos and ends the run. The map of names and bytes is saved
 * in the preferences while a run lasts, and Finish clears it.
 */
#include "library/download_all.h"

#include "foundation/texts.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/web.h"
#include "ui/pop_up.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

// Seconds between two looks at the downloads.
constexpr double STEP_EVERY = 0.2;

const std::string ALL_THERE = "Every video is on this device";
const std::string ALL_DONE = "All videos are on this device, ready for the trip";
const std::string FAILED = "The downloads stopped: a video could not be fetched. Try again later.";
const std::string STOPPED = "Stopped. Downloaded videos stay on this device.";

// A file counts only once no download of it is active, so a video is either done or in progress,
// not both.
bool Stored(const std::string& name) {
  return !VideoLibrary::IsDownloading(name) && VideoLibrary::IsStored(name);
}

}  // namespace

void DownloadAll::Awake() {
  Instance = this;
  // First when every download stops, or it would start the next video as soon as one stops.
  VideoLibrary::stopping->Subscribe(this, &DownloadAll::Cancel);
  // A run cut off by the end of the program goes on.
  Prefs* prefs = Services().prefs;
  if (!prefs || !prefs->HasKey(KEY)) return;
  // With exceptions off, broken text gives a discarded value, which is not an object and so leaves
  // the state idle.
  nlohmann::json list = nlohmann::json::parse(prefs->GetString(KEY, ""), nullptr, false);
  if (!list.is_object()) return;
  for (const auto& [name, bytes] : list.items()) {
    // An unusable size becomes 0: the video is still downloaded, it just adds nothing to the byte
    // totals.
    videos_[name] = bytes.is_number_unsigned() ? bytes.get<uint64_t>() : 0;
  }
  if (videos_.empty()) return;
  // A resumed run skips the measuring and the space check. started_ is empty here, so unfinished
  // videos count as waiting, not as failed.
  state_ = State::Running;
  Trace::Emit("download_all", {{"state", "resumed"}, {"videos", videos_.size()}});
}

void DownloadAll::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  VideoLibrary::stopping->Unsubscribe(this, &DownloadAll::Cancel);
}

std::optional<uint64_t> DownloadAll::FreeBytes() {
  std::string data = Services().host ? Services().host->PersistentDataPath() : ".";
  // The overload with an error code reports a failure through it instead of throwing.
  std::error_code error;
  std::filesystem::space_info space = std::filesystem::space(data, error);
  if (error) return std::nullopt;
  return static_cast<uint64_t>(space.available);
}

// Units are decimal, and the number of digits depends on the size: 2,340,000 bytes give "2.3 MB",
// 12,600,000 give "13 MB" and 1,500,000,000 give "1.5 GB".
std::string DownloadAll::Size(uint64_t bytes) {
  constexpr double MB = 1000.0 * 1000.0;
  double megabytes = static_cast<double>(bytes) / MB;
  if (megabytes >= 1000.0)
    return Texts::Format(Texts::Tr("{0} GB"), {fmt::format("{:.1f}", megabytes / 1000.0)});
  if (megabytes >= 10.0)
    return Texts::Format(Texts::Tr("{0} MB"), {fmt::format("{:.0f}", megabytes)});
  return Texts::Format(Texts::Tr("{0} MB"), {fmt::format("{:.1f}", megabytes)});
}

void DownloadAll::Begin() {
  if (state_ != State::Idle) return;
  Web* web = Services().web;
  if (!web) {
    Debug::LogWarning("download all: no web client");
    return;
  }
  endLine_.clear();
  state_ = State::Measuring;
  // Only starts the request; Update calls OnSizes once it is done.
  sizes_ = web->Get(SongsActivity::Constants::SONGS_CDN_PREFIX + "/" + SIZES_FILE);
  Trace::Emit("download_all", {{"state", "measuring"}});
}

void DownloadAll::OnSizes() {
  std::map<std::string, uint64_t> sizes;
  if (sizes_->Error().empty()) {
    nlohmann::json list = nlohmann::json::parse(sizes_->Text(), nullptr, false);
    if (list.is_object()) {
      for (const auto& [path, bytes] : list.items()) {
        if (bytes.is_number_unsigned()) sizes[path] = bytes.get<uint64_t>();
      }
    }
  } else {
    // Without the list the space cannot be checked first; a full disk still ends a download
    // with its own message.
    Debug::LogWarning("download all: no video sizes ({}); the space is not checked",
                      sizes_->Error());
  }
  sizes_.reset();
  videos_.clear();
  uint64_t needed = 0;
  std::set<std::string> hidden = VideoLibrary::HiddenNames();
  for (const VideoEntry& video : VideoLibrary::Catalogue()) {
    // Videos already here are left out, so both the space needed and the progress shown cover only
    // what this run has to fetch.
    if (hidden.count(video.base) || Stored(video.base)) continue;
    // The CDN's list, else the content list's own size of the video.
    uint64_t bytes = sizes.count(video.path)
                         ? sizes[video.path]
                         : static_cast<uint64_t>(std::max<int64_t>(video.size, 0));
    // The run is keyed by the video's base name, whereas the list of sizes is keyed by its path.
    videos_[video.base] = bytes;
    needed += bytes;
  }
  if (videos_.empty()) {
    Finish("nothing", ALL_THERE);
    return;
  }
  // Where the free space cannot be told, a full disk ends a download with its own message.
  uint64_t free = FreeBytes().value_or(UINT64_MAX);
  // An exact fit is accepted. An unknown free space was replaced by the largest value, so this
  // test cannot hold then.
  if (needed > free) {
    Trace::Emit("download_all", {{"state", "short"}, {"needed", needed}, {"free", free}});
    std::string line =
        Texts::Format(Texts::Tr("Not enough space: the {0} videos need {1}, and {2} is free."),
                      {std::to_string(videos_.size()), Size(needed), Size(free)});
    // The line above uses the number of videos, so the map is cleared only after it is built.
    // Nothing has been saved yet at this point, hence no SaveList.
    videos_.clear();
    state_ = State::Idle;
    endLine_ = line;
    PopUp::PopIn(line);
    return;
  }
  state_ = State::Running;
  started_.clear();
  // No count of finished videos equals -1, so the first step that gets as far as reporting does so
  // even with 0 done.
  reportedDone_ = -1;
  SaveList();
  Trace::Emit(
      "download_all",
      {{"state", "started"}, {"videos", videos_.size()}, {"bytes", needed}, {"free", free}});
}

// Writes the object of names and bytes that Awake reads back. An empty map removes the key
// instead, so the next start finds nothing to resume.
void DownloadAll::SaveList() const {
  Prefs* prefs = Services().prefs;
  if (!prefs) return;
  if (videos_.empty()) {
    prefs->DeleteKey(KEY);
  } else {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [name, bytes] : videos_) list[name] = bytes;
    prefs->SetString(KEY, list.dump());
  }
  prefs->Save();
}

void DownloadAll::Stop() {
  if (state_ == State::Idle) return;
  sizes_.reset();
  // Has to come before Finish, which empties started_.
  StopStarted();
  Finish("stopped", STOPPED);
}

// Ends the run like Stop, but the empty line means no pop-up and an empty status.
void DownloadAll::Cancel() {
  if (state_ == State::Idle) return;
  sizes_.reset();
  StopStarted();
  Finish("cancelled", "");
}

// Takes one video out of the run, and out of started_ too, so that a later StopStarted leaves it
// alone. If it was the last one, the run ends as done.
void DownloadAll::Forget(const std::string& base) {
  if (videos_.erase(base) == 0) return;
  started_.erase(base);
  SaveList();
  if (state_ == State::Running && videos_.empty()) Finish("done", ALL_DONE);
}

// Downloads that were begun outside this run are not in started_ and carry on.
void DownloadAll::StopStarted() {
  for (const std::string& name : started_) VideoLibrary::StopDownload(name, true);
}

void DownloadAll::Finish(const std::string& state, const std::string& line) {
  // Taken before the maps are cleared, since Current counts from videos_.
  Progress progress = Current();
  Trace::Emit("download_all", {{"state", state},
                               {"done", progress.done},
                               {"videos", progress.videos},
                               {"bytes", progress.doneBytes}});
  videos_.clear();
  started_.clear();
  state_ = State::Idle;
  endLine_ = line;
  // With the map now empty this deletes the saved key, so a finished or stopped run does not
  // resume at the next start.
  SaveList();
  if (!line.empty()) PopUp::PopIn(line);
}

// Adds up the run from the library's present state. With videos of 100 and 200 bytes, the first
// stored and the second half fetched, it gives 1 of 2 videos and 200 of 300 bytes.
DownloadAll::Progress DownloadAll::Current() const {
  Progress progress;
  for (const auto& [name, bytes] : videos_) {
    ++progress.videos;
    progress.bytes += bytes;
    if (Stored(name)) {
      ++progress.done;
      progress.doneBytes += bytes;
    } else if (VideoLibrary::IsDownloading(name)) {
      progress.doneBytes += static_cast<uint64_t>(VideoLibrary::Progress(name) * bytes);
    }
  }
  return progress;
}

std::string DownloadAll::StatusLine() const {
  if (state_ == State::Measuring) return Texts::Tr("Checking the space the videos need...");
  if (state_ == State::Idle) return Texts::Tr(endLine_);
  Progress progress = Current();
  std::string done = std::to_string(progress.done);
  std::string videos = std::to_string(progress.videos);
  // No size is known for any video, so only the counts are shown.
  if (progress.bytes == 0) return Texts::Format(Texts::Tr("{0} of {1} videos"), {done, videos});
  return Texts::Format(Texts::Tr("{0} of {1} videos, {2} of {3}"),
                       {done, videos, Size(progress.doneBytes), Size(progress.bytes)});
}

void DownloadAll::Update() {
  if (state_ == State::Idle) return;
  if (state_ == State::Measuring) {
    if (sizes_ && sizes_->IsDone()) OnSizes();
    return;
  }
  if (Time::unscaledTime() < nextStep_) return;
  nextStep_ = Time::unscaledTime() + STEP_EVERY;
  Step();
}

// Sorts the run's videos into done, running, failed and waiting, then either ends the run or fills
// the free download slots. It keeps no state for each video beyond started_; the rest is asked of
// the library anew each time.
void DownloadAll::Step() {
  int running = 0;
  int done = 0;
  size_t found = 0;
  bool failed = false;
  std::vector<std::string> waiting;
  for (const std::string& name : VideoLibrary::Names()) {
    if (!videos_.count(name)) continue;
    ++found;
    if (Stored(name)) {
      ++done;
    } else if (VideoLibrary::IsDownloading(name)) {
      ++running;
    } else if (started_.count(name)) {
      // Begun by this run, yet neither stored nor downloading any more, so the download ended
      // without a file. A video begun elsewhere that ends this way lands in waiting, and the run
      // tries it itself.
      failed = true;
    } else {
      waiting.push_back(name);
    }
  }
  // No catalogue yet: the main scene is being built; look once it is there. A video that
  // left the catalogue is dropped from the run.
  if (found < videos_.size() && VideoLibrary::Catalogue().empty()) return;
  if (done != reportedDone_) {
    reportedDone_ = done;
    Progress progress = Current();
    Trace::Emit("download_all", {{"state", "progress"},
                                 {"done", done},
                                 {"videos", progress.videos},
                                 {"bytes", progress.doneBytes}});
  }
  // Compared with found, not with the size of the map: if 10 videos were saved and one has left
  // the catalogue, 9 done completes the run.
  if (done == static_cast<int>(found)) {
    Finish("done", ALL_DONE);
    return;
  }
  // One failed video ends the whole run, including its other active downloads.
  if (failed) {
    StopStarted();
    Finish("failed", FAILED);
    return;
  }
  for (const std::string& name : waiting) {
    // running also counts downloads of the run's videos that were begun elsewhere, so those take
    // up slots too.
    if (running >= AT_ONCE) break;
    // Without this entry the next step would take a failed download for a waiting one and start it
    // over and over.
    started_.insert(name);
    // Quiet: the run shows its own progress. The video's button hears it from the library.
    VideoLibrary::StartDownload(name, true);
    ++running;
  }
}
