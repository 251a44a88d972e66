/*
 * Keeps the names of the playable videos in step with the button row and answers next and previous
 * from them. Awake subscribes to three events that all lead to RefreshList, but only while this
 * component is the current Instance. Lookups work on the stored names and ask SetVideoButtons for
 * the button last, so no button pointer is held between calls.
 */
#include "playback/playlist_handler.h"

#include <nlohmann/json.hpp>

#include "engine/run/trace.h"
#include "foundation/video_library.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"

#include <algorithm>

void PlaylistHandler::Awake() {
  Instance = this;
  VideoLibrary::storedChanged->Subscribe(this, &PlaylistHandler::OnVideosChanged);
  SetVideoButtons::rowChanged->Subscribe(this, &PlaylistHandler::OnVideosChanged);
  VideoButton::playTapped->Subscribe(this, &PlaylistHandler::OnVideoTapped);
}

void PlaylistHandler::OnDestroy() {
  VideoLibrary::storedChanged->Unsubscribe(this, &PlaylistHandler::OnVideosChanged);
  SetVideoButtons::rowChanged->Unsubscribe(this, &PlaylistHandler::OnVideosChanged);
  VideoButton::playTapped->Unsubscribe(this, &PlaylistHandler::OnVideoTapped);
  // A component created later has already put itself in Instance, and destroying the older one
  // must not clear that.
  if (Instance == this) Instance = nullptr;
}

void PlaylistHandler::OnVideosChanged() {
  if (Instance == this) RefreshList();
}

void PlaylistHandler::OnVideoTapped(VideoButton* video) {
  // The tapped video has just been found on the device.
  (void)video;
  OnVideosChanged();
}

void PlaylistHandler::RefreshList() {
  std::vector<std::string> list;
  // A hidden video is in no playlist: autoplay, next, previous and random never reach it.
  for (VideoButton* button : SetVideoButtons::ShownButtons()) {
    if (button->isReadyToPlay) list.push_back(button->identicalFileName);
  }
  // An absent list counts as changed, so the first refresh is traced even when it finds no video.
  bool changed = !availableVideos || *availableVideos != list;
  availableVideos = std::move(list);
  if (changed) {
    Trace::EmitJson("playlist_changed",
                    {{"count", availableVideos->size()}, {"videos", *availableVideos}});
  }
}

int PlaylistHandler::Count() const {
  return availableVideos ? static_cast<int>(availableVideos->size()) : 0;
}

int PlaylistHandler::IndexOf(const VideoButton* button) const {
  if (!availableVideos || button == nullptr) return -1;
  auto it = std::find(availableVideos->begin(), availableVideos->end(), button->identicalFileName);
  return it == availableVideos->end() ? -1 : static_cast<int>(it - availableVideos->begin());
}

VideoButton* PlaylistHandler::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return SetVideoButtons::Find((*availableVideos)[static_cast<size_t>(index)]);
}

VideoButton* PlaylistHandler::GetNextVideo(const VideoButton* currentVideo) const {
  int count = Count();
  if (count == 0) return nullptr;
  int i = IndexOf(currentVideo);
  // An unlisted video has index -1, so i + 1 is 0, the first; with three names, index 2 gives 3
  // and wraps.
  return i + 1 < count ? At(i + 1) : At(0);
}

VideoButton* PlaylistHandler::GetPreviousVideo(VideoButton* currentVideo) const {
  int count = Count();
  if (count == 0) return currentVideo;
  int i = IndexOf(currentVideo) - 1;
  // With three names the first video gives -1 and an unlisted one -2; both become 2, the last.
  if (i < 0) i = count - 1;
  return At(i);
}

bool PlaylistHandler::IsAnyVideoDownloading() {
  return SetVideoButtons::AnyDownloading();
}

int PlaylistHandler::GetAvailableVideos() const {
  int count = 0;
  // Counted from the live buttons at each call, so the result does not depend on a refresh and can
  // differ from Count().
  for (VideoButton* button : SetVideoButtons::LiveButtons()) {
    if (button->isReadyToPlay) ++count;
  }
  return count;
}
