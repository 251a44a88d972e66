#pragma once
// The videos that can be played right now: the shown videos whose file is on the device, in
// row order, kept by name (a button is looked up when it is asked for). Answers the player screen's
// next / previous questions (both wrap around) and whether any download is running. One component
// in the main scene. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <optional>
#include <string>
#include <vector>

class VideoButton;

class PlaylistHandler : public Component {
 public:
  // The component created last; cleared when it is destroyed.
  static inline AppInstance<PlaylistHandler> Instance;

  // The names of the playable videos, in the order of the shared button list; absent until
  // the first refresh. Rebuilt by every refresh.
  std::optional<std::vector<std::string>> availableVideos;

  void RefreshList();
  // The video after `currentVideo`, wrapping to the first; none when the list is absent or
  // empty. A video not in the list gives the first.
  VideoButton* GetNextVideo(const VideoButton* currentVideo) const;
  // The video before `currentVideo`, wrapping to the last; `currentVideo` itself when the
  // list is absent or empty. A video not in the list gives the last.
  VideoButton* GetPreviousVideo(VideoButton* currentVideo) const;
  // Whether any button of the shared list has a download running.
  static bool IsAnyVideoDownloading();
  // Buttons of the shared list whose file is on the device.
  int GetAvailableVideos() const;

  // Helpers for the player screen: the list's count (0 while absent), the position of a
  // button's video in it (-1 when not in it) and the live button of an element (null when out
  // of range or when its button is gone).
  int Count() const;
  int IndexOf(const VideoButton* button) const;
  VideoButton* At(int index) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The stored videos or the row changed, or a tap found a video on the device.
  void OnVideosChanged();
  void OnVideoTapped(VideoButton* video);
};
