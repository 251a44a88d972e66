#pragma once
// "Download all", to get ready for a trip: the content CDN's list of video sizes is read
// first and the free space is checked against the videos still missing (a shortfall is said,
// with how much is needed); then the missing videos are fetched two at a time through the
// video library (their buttons show them as any download), with one overall progress. The
// videos it fetches are kept in the preferences store while it runs, so after a restart it
// goes on (each download from its partial file).
// It can be stopped; what was fetched stays, and so do partial files. The automatic download
// and a child's taps go on beside it. Lives on the persistent canvas; the last one created is
// Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class WebRequest;

class DownloadAll : public Component {
 public:
  static inline AppInstance<DownloadAll> Instance;

  enum class State { Idle, Measuring, Running };

  // Downloads running at once (the ones it started and any other of its videos).
  static constexpr int AT_ONCE = 2;
  // The videos being fetched: a JSON object of base name -> bytes (0: size unknown).
  static inline const std::string KEY = "download_all_videos";
  // Below the content CDN prefix: a JSON object of each video's path -> its bytes.
  static inline const std::string SIZES_FILE = "video-sizes.json";

  // Measures, checks the space and starts; nothing when it already runs.
  void Begin();
  // Stops the downloads it started, keeping their partial files, and forgets its list.
  void Stop();
  // The same without a word to the user (every video is being erased).
  void Cancel();
  // Leaves `base` out of the run (a parent took it off the device).
  void Forget(const std::string& base);

  State state() const { return state_; }
  // The overall progress of a run: videos and bytes of the list, done so far.
  struct Progress {
    int videos = 0;
    int done = 0;
    uint64_t bytes = 0;
    uint64_t doneBytes = 0;
  };
  Progress Current() const;
  // "4 of 9 videos, 38 MB of 81 MB", or what the last run ended with (a shortfall, a failure,
  // all done); empty before any run.
  std::string StatusLine() const;
  // Bytes free where the videos are kept; nothing when the platform cannot tell.
  static std::optional<uint64_t> FreeBytes();
  // "81 MB", "1.2 GB".
  static std::string Size(uint64_t bytes);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnSizes();
  void Step();
  void Finish(const std::string& state, const std::string& line);
  // Stops the downloads this run started, keeping their partial files.
  void StopStarted();
  void SaveList() const;

  State state_ = State::Idle;
  std::shared_ptr<WebRequest> sizes_;
  // The run's videos and their sizes, in row order by name.
  std::map<std::string, uint64_t> videos_;
  // Videos whose download this run started.
  std::set<std::string> started_;
  int reportedDone_ = -1;
  double nextStep_ = 0.0;
  std::string endLine_;
};
