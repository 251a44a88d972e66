#include "platform/desktop/vlc_video_player.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/desktop/vlc_plugin_preload.h"

namespace {

// Local files parse in milliseconds; this only bounds a stuck disk.
constexpr int PARSE_TIMEOUT_MS = 5000;
constexpr const char* SCALER_ARGUMENT = "--swscale-mode=0";
// Larger pictures than this are refused rather than allocated.
constexpr unsigned MAX_FRAME_SIDE = 8192;

constexpr libvlc_event_type_t PLAYER_EVENTS[] = {
    libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError,
};

}  // namespace

VlcVideoPlayer::VlcVideoPlayer(Options options) {
  startThread_ =
      std::thread([this, options = std::move(options)]() mutable { Start(std::move(options)); });
}

void VlcVideoPlayer::Start(Options options) {
  bool sound = options.decideSound ? options.decideSound() : options.sound;
  // Nothing the app shows has text for libVLC to draw (no subtitles, no on-screen display):
  // its dummy text renderer, or every play loads FreeType and fontconfig's whole font list
  // (about 40 ms before the first picture). And it plays local MP4 files only: no Lua
  // scripts (web playlists, meta and art fetchers), which every open runs through otherwise.
  std::vector<std::string> arguments = {
      "--no-xlib", "--quiet",  "--no-video-title-show", "--no-stats",
      "--no-osd",  "--no-lua", "--text-renderer=tdummy"};
  // A picture shown smaller than it is comes scaled down in the same pass as its colours; the
  // fast bilinear filter costs about what a plain nearest-pixel stretch costs, the default
  // bicubic one half as much again.
  arguments.push_back(SCALER_ARGUMENT);
  if (!sound) {
    // Nobody hears it: the cheapest resampler, or libsamplerate costs a third of playback.
    arguments.push_back("--aout=dummy");
    arguments.push_back("--audio-resampler=ugly");
  }
  arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
  std::vector<const char*> argv;
  for (const auto& argument : arguments) argv.push_back(argument.c_str());

  instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
  if (!instance_) {
    // Without the scaler plugin its option is unknown and refused: start without it.
    std::erase_if(argv,
                  [](const char* argument) { return std::strcmp(argument, SCALER_ARGUMENT) == 0; });
    instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
  }
  if (!instance_) {
    const char* reason = libvlc_errmsg();
    Debug::LogError(
        "video player: libVLC failed to start ({}); videos cannot play. "
        "Is vlc-plugin-base installed?",
        reason ? reason : "no reason given");
  } else if (!(player_ = libvlc_media_player_new(instance_))) {
    Debug::LogError("video player: libVLC could not create a media player");
    libvlc_release(instance_);
    instance_ = nullptr;
  } else {
    libvlc_video_set_callbacks(player_, &VlcVideoPlayer::OnLock, nullptr,
                               &VlcVideoPlayer::OnDisplay, this);
    libvlc_video_set_format_callbacks(player_, &VlcVideoPlayer::OnFormat, nullptr);
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (libvlc_event_type_t type : PLAYER_EVENTS) {
      libvlc_event_attach(events, type, &VlcVideoPlayer::OnVlcEvent, this);
    }
  }
  {
    std::lock_guard lock(startMutex_);
    started_ = true;
  }
  startedChanged_.notify_all();
  if (!player_ || !options.preloadPlugins) return;
  {
    std::unique_lock lock(startMutex_);
    if (startedChanged_.wait_for(lock, options.preloadAfter, [this] { return stopping_.load(); }))
      return;
  }
  // The main thread may already be playing: libVLC and this loop each take the dynamic
  // loader's lock, so a plugin is loaded once, by whichever comes first.
  auto begin = std::chrono::steady_clock::now();
  std::string folder = VlcPluginPreload::PluginFolder();
  int loaded = VlcPluginPreload::Load(folder, VlcPluginPreload::FirstPlayPlugins(), stopping_);
  Debug::Log("video player: {} plugins of a first play loaded from {} in {} ms", loaded,
             folder.empty() ? "(no plugin folder found)" : folder,
             std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - begin)
                 .count());
}

void VlcVideoPlayer::WaitStarted() const {
  if (startSeen_) return;
  std::unique_lock lock(startMutex_);
  startedChanged_.wait(lock, [this] { return started_; });
  startSeen_ = true;
}

bool VlcVideoPlayer::IsAvailable() const {
  WaitStarted();
  return player_ != nullptr;
}

VlcVideoPlayer::~VlcVideoPlayer() {
  {
    std::lock_guard lock(startMutex_);
    stopping_ = true;
  }
  startedChanged_.notify_all();
  startThread_.join();
  if (player_) {
    CloseMedia();
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (libvlc_event_type_t type : PLAYER_EVENTS) {
      libvlc_event_detach(events, type, &VlcVideoPlayer::OnVlcEvent, this);
    }
    // Joins libVLC's threads: no callback runs after this, so the buffers may go.
    libvlc_media_player_release(player_);
    player_ = nullptr;
  }
  if (instance_) libvlc_release(instance_);
}

// ---- main thread ----

void VlcVideoPlayer::Play() {
  WaitStarted();
  if (!player_) {
    PostError("video player unavailable: libVLC failed to start");
    return;
  }
  if (path_.empty()) {
    Debug::LogWarning("video player: play without a path");
    return;
  }
  if (state_ == MediaState::NONE || state_ == MediaState::FAILED || openedPath_ != path_) {
    OpenMedia();
    return;
  }
  paused_ = false;
  HoldPicture(false);
  if (state_ == MediaState::PARSING) return;  // starts once parsed

  libvlc_state_t vlcState = libvlc_media_player_get_state(player_);
  if (vlcState == libvlc_Ended || vlcState == libvlc_Error) {
    // The input of a finished media is spent: stop it and start over from the beginning.
    // Records still queued from the finished run are dropped.
    libvlc_media_player_stop(player_);
    ++generation_;
  }
  if (libvlc_media_player_play(player_) != 0) Fail("cannot play video " + openedPath_);
}

void VlcVideoPlayer::HoldPicture(bool hold) {
  std::lock_guard lock(frameMutex_);
  holdingPicture_ = hold;
  pictureHeld_ = false;
}

void VlcVideoPlayer::Pause() {
  paused_ = true;
  HoldPicture(true);
  if (state_ == MediaState::OPEN) libvlc_media_player_set_pause(player_, 1);
}

void VlcVideoPlayer::Stop(bool clearVideoTexture) {
  CloseMedia();
  if (clearVideoTexture) {
    std::lock_guard lock(frameMutex_);
    clearFrame_ = true;
    frameReady_ = false;
  }
}

bool VlcVideoPlayer::HasMedia() const {
  return state_ == MediaState::PARSING || state_ == MediaState::OPEN;
}

bool VlcVideoPlayer::IsBusy() const {
  if (state_ == MediaState::PARSING) return true;
  if (state_ != MediaState::OPEN || paused_) return false;
  // NothingSpecial: asked to play, and libVLC's input has not started yet.
  libvlc_state_t vlcState = libvlc_media_player_get_state(player_);
  return vlcState == libvlc_NothingSpecial || vlcState == libvlc_Opening ||
         vlcState == libvlc_Buffering || vlcState == libvlc_Playing;
}

bool VlcVideoPlayer::IsPlaying() const {
  return state_ == MediaState::OPEN && !paused_ && libvlc_media_player_is_playing(player_);
}

int64_t VlcVideoPlayer::Time() const {
  if (!HasMedia()) return -1;
  if (state_ == MediaState::PARSING) return 0;
  return std::max<int64_t>(0, libvlc_media_player_get_time(player_));
}

int64_t VlcVideoPlayer::Length() const {
  if (!HasMedia()) return -1;
  int64_t length = state_ == MediaState::OPEN ? libvlc_media_player_get_length(player_) : 0;
  return length > 0 ? length : parsedLength_;
}

void VlcVideoPlayer::SetPosition(float fraction) {
  if (state_ != MediaState::OPEN || !std::isfinite(fraction)) return;
  if (paused_) HoldPicture(true);  // the picture at the new position is shown once
  libvlc_media_player_set_position(player_, std::clamp(fraction, 0.0f, 1.0f));
}

bool VlcVideoPlayer::TakeFrame(VideoFrame& frame) {
  std::lock_guard lock(frameMutex_);
  if (clearFrame_) {
    clearFrame_ = false;
    if (frame.width == 0 || frame.height == 0) {
      frame.width = frameWidth_;
      frame.height = frameHeight_;
      frame.pitch = framePitch_;
    }
    frame.pixels.assign(static_cast<size_t>(frame.pitch) * frame.height, 0);
    return true;
  }
  if (!frameReady_) return false;
  frameReady_ = false;
  frame.width = frameWidth_;
  frame.height = frameHeight_;
  frame.pitch = framePitch_;
  frame.pixels.swap(ready_);
  // The caller's old pixels become the next spare buffer; they only need allocating when
  // the size changed.
  ready_.resize(decode_.size());
  return true;
}

void VlcVideoPlayer::SetShownSize(int width, int height) {
  bool box = width > 0 && height > 0;
  shownWidth_ = box ? static_cast<unsigned>(width) : 0;
  shownHeight_ = box ? static_cast<unsigned>(height) : 0;
}

VlcVideoPlayer::Size VlcVideoPlayer::PictureSize(unsigned width, unsigned height, unsigned sarNum,
                                                 unsigned sarDen, unsigned boxWidth,
                                                 unsigned boxHeight, unsigned maxSide) {
  if (width == 0 || height == 0) return {};
  if (boxWidth == 0 || boxHeight == 0) boxWidth = boxHeight = maxSide;
  double shape = static_cast<double>(width) / height;
  if (sarNum > 0 && sarDen > 0) shape = shape * sarNum / sarDen;
  boxWidth = std::min({boxWidth, width, maxSide});
  boxHeight = std::min({boxHeight, height, maxSide});
  Size size{boxWidth, boxHeight};
  if (boxWidth >= boxHeight * shape) {
    size.width = static_cast<unsigned>(std::lround(boxHeight * shape));
  } else {
    size.height = static_cast<unsigned>(std::lround(boxWidth / shape));
  }
  size.width = std::clamp(size.width, 1u, boxWidth);
  size.height = std::clamp(size.height, 1u, boxHeight);
  return size;
}

void VlcVideoPlayer::OpenMedia() {
  CloseMedia();
  openedPath_ = path_;
  paused_ = false;
  HoldPicture(false);
  {
    // A picture of the previous media still waiting to be taken is not this one's.
    std::lock_guard lock(frameMutex_);
    frameReady_ = false;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(openedPath_, error)) {
    Fail("cannot open video " + openedPath_ + ": no such file");
    return;
  }
  media_ = libvlc_media_new_path(instance_, openedPath_.c_str());
  if (!media_) {
    Fail("cannot open video " + openedPath_);
    return;
  }
  ++generation_;
  state_ = MediaState::PARSING;
  libvlc_event_attach(libvlc_media_event_manager(media_), libvlc_MediaParsedChanged,
                      &VlcVideoPlayer::OnVlcEvent, this);
  if (libvlc_media_parse_with_options(media_, libvlc_media_parse_local, PARSE_TIMEOUT_MS) != 0) {
    Fail("cannot open video " + openedPath_);
  }
}

void VlcVideoPlayer::CloseMedia() {
  if (media_) {
    // Synchronous: the decoder and the video output are gone once it returns.
    libvlc_media_player_stop(player_);
    if (state_ == MediaState::PARSING) libvlc_media_parse_stop(media_);
    libvlc_event_detach(libvlc_media_event_manager(media_), libvlc_MediaParsedChanged,
                        &VlcVideoPlayer::OnVlcEvent, this);
    libvlc_media_player_set_media(player_, nullptr);
    libvlc_media_release(media_);
    media_ = nullptr;
  }
  ++generation_;
  state_ = MediaState::NONE;
  parsedLength_ = 0;
  trackWidth_ = 0;
  trackHeight_ = 0;
  trackSarNum_ = 0;
  trackSarDen_ = 0;
}

void VlcVideoPlayer::Fail(const std::string& message) {
  CloseMedia();
  state_ = MediaState::FAILED;
  PostError(message);
}

void VlcVideoPlayer::PostError(const std::string& message) {
  Debug::LogWarning("video player: {}", message);
  lifetime_.Post([this, generation = generation_.load(), message] {
    if (generation_ != generation) return;
    if (onError) onError(message);
  });
}

void VlcVideoPlayer::HandleEvent(EventKind kind, int status) {
  switch (kind) {
    case EventKind::PARSED:
      HandleParsed(status);
      break;
    case EventKind::PLAYING:
      // A start that a later Pause already overtook is not reported.
      if (state_ == MediaState::OPEN && !paused_ && onPlaying) onPlaying();
      break;
    case EventKind::END_REACHED:
      if (state_ == MediaState::OPEN && onEndReached) onEndReached();
      break;
    case EventKind::ERROR:
      if (state_ == MediaState::OPEN) Fail("cannot play video " + openedPath_);
      break;
  }
}

void VlcVideoPlayer::HandleParsed(int status) {
  if (state_ != MediaState::PARSING) return;
  if (status != libvlc_media_parsed_status_done) {
    Fail("cannot open video " + openedPath_ +
         (status == libvlc_media_parsed_status_timeout ? ": timed out" : ": unreadable"));
    return;
  }
  libvlc_media_track_t** tracks = nullptr;
  unsigned count = libvlc_media_tracks_get(media_, &tracks);
  unsigned width = 0;
  unsigned height = 0;
  unsigned sarNum = 0;
  unsigned sarDen = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video) {
      width = tracks[i]->video->i_width;
      height = tracks[i]->video->i_height;
      sarNum = tracks[i]->video->i_sar_num;
      sarDen = tracks[i]->video->i_sar_den;
      break;
    }
  }
  if (tracks) libvlc_media_tracks_release(tracks, count);
  if (width == 0 || height == 0) {
    Fail("cannot open video " + openedPath_ + ": no video track");
    return;
  }
  trackWidth_ = width;
  trackHeight_ = height;
  trackSarNum_ = sarNum;
  trackSarDen_ = sarDen;
  parsedLength_ = std::max<int64_t>(0, libvlc_media_get_duration(media_));

  libvlc_media_player_set_media(player_, media_);
  state_ = MediaState::OPEN;
  uint64_t generation = generation_;
  if (onPathPrepared) onPathPrepared(openedPath_);
  // The handler may have stopped, paused or replaced the media.
  if (generation_ != generation || paused_) return;
  if (libvlc_media_player_play(player_) != 0) Fail("cannot play video " + openedPath_);
}

// ---- libVLC's threads ----

void VlcVideoPlayer::PostEvent(EventKind kind, int status) {
  lifetime_.Post([this, generation = generation_.load(), kind, status] {
    if (generation_ == generation) HandleEvent(kind, status);
  });
}

void VlcVideoPlayer::OnVlcEvent(const libvlc_event_t* event, void* data) {
  auto* self = static_cast<VlcVideoPlayer*>(data);
  switch (event->type) {
    case libvlc_MediaParsedChanged:
      self->PostEvent(EventKind::PARSED, event->u.media_parsed_changed.new_status);
      break;
    case libvlc_MediaPlayerPlaying:
      self->PostEvent(EventKind::PLAYING, 0);
      break;
    case libvlc_MediaPlayerEndReached:
      self->PostEvent(EventKind::END_REACHED, 0);
      break;
    case libvlc_MediaPlayerEncounteredError:
      self->PostEvent(EventKind::ERROR, 0);
      break;
    default:
      break;
  }
}

unsigned VlcVideoPlayer::OnFormat(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                  unsigned* pitches, unsigned* lines) {
  auto* self = static_cast<VlcVideoPlayer*>(*opaque);
  unsigned trackWidth = self->trackWidth_;
  unsigned trackHeight = self->trackHeight_;
  // The offered size may include the decoder's padding; the track's own size is the
  // picture. A stream that grew past its parsed size keeps the offered one.
  unsigned sarNum = 0;
  unsigned sarDen = 0;
  if (trackWidth > 0 && trackHeight > 0 && trackWidth <= *width && trackHeight <= *height) {
    *width = trackWidth;
    *height = trackHeight;
    sarNum = self->trackSarNum_;
    sarDen = self->trackSarDen_;
  }
  if (*width == 0 || *height == 0 || *width > MAX_FRAME_SIDE || *height > MAX_FRAME_SIDE) {
    return 0;  // libVLC reports an error for the media
  }
  // libVLC's converter scales to any size asked here, in the same pass as the colours.
  Size size = PictureSize(*width, *height, sarNum, sarDen, self->shownWidth_, self->shownHeight_,
                          MAX_FRAME_SIDE);
  *width = size.width;
  *height = size.height;
  std::memcpy(chroma, "RV32", 4);
  pitches[0] = *width * 4;
  lines[0] = *height;

  std::lock_guard lock(self->frameMutex_);
  self->frameWidth_ = static_cast<int>(*width);
  self->frameHeight_ = static_cast<int>(*height);
  self->framePitch_ = static_cast<int>(pitches[0]);
  size_t bytes = static_cast<size_t>(pitches[0]) * lines[0];
  self->decode_.assign(bytes, 0);
  self->ready_.assign(bytes, 0);
  self->frameReady_ = false;
  return 1;
}

void* VlcVideoPlayer::OnLock(void* opaque, void** planes) {
  auto* self = static_cast<VlcVideoPlayer*>(opaque);
  std::lock_guard lock(self->frameMutex_);
  planes[0] = self->decode_.data();
  return nullptr;
}

void VlcVideoPlayer::OnDisplay(void* opaque, void* /*picture*/) {
  auto* self = static_cast<VlcVideoPlayer*>(opaque);
  std::lock_guard lock(self->frameMutex_);
  if (self->holdingPicture_) {
    if (self->pictureHeld_) return;
    self->pictureHeld_ = true;
  }
  self->decode_.swap(self->ready_);
  self->frameReady_ = true;
  self->clearFrame_ = false;
}
