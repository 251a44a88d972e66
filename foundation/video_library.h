#pragma once
// The videos of the running app below its views: the downloads that run (each registered with
// a way to stop it) and a notice when the set of videos on the device changes. The buttons
// register their downloads; the settings' erase stops them all through it and their storage
// line listens for changes, so neither needs to know the views above. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class VideoLibrary {
 public:
  // Stops one download so that it writes no file after it returns; false when it was no
  // longer running.
  using Stopper = std::function<bool()>;

  // A download of `name` has started; a later one of the same name takes its place.
  static void DownloadStarted(const std::string& name, Stopper stop);
  // Stops every running download, and what would start the next ones first (`stopping`).
  // Returns how many were stopped.
  static int StopAllDownloads();

  // The videos on the device have changed (a download finished, one or all were removed).
  static void StoredVideosChanged() { storedChanged->Invoke(); }

  // Heard before the downloads are stopped, so that nothing starts another meanwhile.
  static inline AppLocal<Event<>> stopping;
  static inline AppLocal<Event<>> storedChanged;

 private:
  static inline AppLocal<std::vector<std::pair<std::string, Stopper>>> downloads;
};
