#pragma once
// Videos in a browser tab: the page's <video> element (web_video.js) plays the stored file
// from a blob URL of the page's own origin, and the canvas draws its pictures. A frame handed
// out by TakeFrame carries no pixels: its `native` is the canvas's image of the element, so
// the picture never passes through the program's memory. Its events come back from the
// page's callbacks and are delivered through the main-thread queue, as the desktop player's
// are. Main thread only.

#include "platform/video_player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WebVideoPlayer : public VideoPlayer {
 public:
  // Wraps the canvas's image id of the element into the handle a texture keeps (made by the
  // engine's picture loader, which alone knows how the canvas draws it).
  using ImageHandle = std::function<std::shared_ptr<void>(int imageId)>;

  // `dataDir` is the data dir whose stored files are looked up in the page's private storage;
  // the files under its folder `videosFolder` are looked up ahead, so that a tap plays sooner.
  WebVideoPlayer(const std::string& dataDir, const std::string& videosFolder,
                 const ImageHandle& imageHandle);
  ~WebVideoPlayer() override;
  WebVideoPlayer(const WebVideoPlayer&) = delete;
  WebVideoPlayer& operator=(const WebVideoPlayer&) = delete;

  void SetPath(const std::string& path) override { path_ = path; }
  const std::string& Path() const override { return path_; }
  void Play() override;
  void Pause() override;
  void Stop(bool clearVideoTexture) override;

  bool HasMedia() const override { return hasMedia_; }
  bool IsPlaying() const override { return playing_; }
  int64_t Time() const override;
  int64_t Length() const override;
  void SetPosition(float fraction) override;

  bool TakeFrame(VideoFrame& frame) override;

  // ---- called from the page ----
  static void OnEvent(int generation, int kind);

 private:
  void Event(int generation, int kind);

  std::string path_;
  std::string openedPath_;
  bool hasMedia_ = false;
  bool playing_ = false;
  bool framePending_ = false;
  int generation_ = 0;
  int framesSeen_ = 0;
  std::shared_ptr<void> image_;
};
