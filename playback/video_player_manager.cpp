#include "playback/video_player_manager.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/platform.h"
#include "platform/video_player.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdlib>

namespace {

// Milliseconds narrowed to 32 bits, then whole seconds (truncated).
int WholeSeconds(int64_t ms) {
  return static_cast<int32_t>(ms) / 1000;
}

template <typename E, typename H>
void SubscribeOnce(E& event, H handler) {
  // Equal delegates bind the same method to the same object; a lambda is never equal.
  event.Unsubscribe(handler);
  event.Subscribe(std::move(handler));
}

}  // namespace

void VideoPlayerManager::Awake() {
  videoPlayer = Services().videoPlayer;
  if (videoPlayer == nullptr) Debug::LogWarning("VideoPlayerManager: no video player installed");
}

void VideoPlayerManager::Start() {
  Attach();
}

void VideoPlayerManager::OnDestroy() {
  Detach();
}

void VideoPlayerManager::Attach() {
  if (videoPlayer == nullptr || attached_) return;
  attached_ = true;
  LiveHandle self = WeakRef<VideoPlayerManager>(this).Handle();
  auto alive = [self] { return self.Alive(); };
  videoPlayer->onPathPrepared = [this, alive](const std::string&) {
    if (alive()) OnPathPrepared();
  };
  videoPlayer->onPlaying = [this, alive] {
    if (alive()) OnPlaying();
  };
  videoPlayer->onEndReached = [this, alive] {
    if (alive()) OnEndOfMedia();
  };
  videoPlayer->onError = [alive](const std::string& message) {
    if (!alive()) return;
    Debug::LogWarning("VideoPlayerManager: the player reports: {}", message);
    Trace::Emit("video_error", {{"message", message}});
  };
}

void VideoPlayerManager::Detach() {
  if (videoPlayer == nullptr || !attached_) return;
  attached_ = false;
  videoPlayer->onPathPrepared = nullptr;
  videoPlayer->onPlaying = nullptr;
  videoPlayer->onEndReached = nullptr;
  videoPlayer->onError = nullptr;
}

void VideoPlayerManager::OnPathPrepared() {
  onPrepared.Invoke();
}

void VideoPlayerManager::OnPlaying() {
  shouldCalculate = true;
  // One report stream at a time: a resume replaces the stream of the previous play, so the
  // report stays once a second however often playback is paused and resumed.
  StopRoutine(TIME_REPORT_ROUTINE);
  StartRoutine(TIME_REPORT_ROUTINE, TimeReport());
}

void VideoPlayerManager::OnEndOfMedia() {
  shouldCalculate = false;
  onEndReached.Invoke();
}

Routine VideoPlayerManager::TimeReport() {
  while (HasMedia() && videoPlayer->IsPlaying() && shouldCalculate) {
    co_await WaitForSeconds(1.0);
    if (!normalizedValues.Empty()) {
      // Computed in this order, as the report's arguments are read.
      std::string current = CurrentTime();
      float fraction = GetCurrentSliderValue();
      std::string total = GetTotalSeconds();
      normalizedValues.Invoke(current, fraction, total);
    }
  }
}

bool VideoPlayerManager::HasMedia() const {
  return videoPlayer != nullptr && videoPlayer->HasMedia();
}

void VideoPlayerManager::SetVideoPath(const std::string& caller) {
  if (videoPlayer == nullptr) return;
  // Every play starts from the beginning, the same file's too: the media open before is
  // closed first (the picture stays until the new one's first), and with it whatever it
  // still had to report, such as its end.
  if (videoPlayer->HasMedia()) videoPlayer->Stop(false);
  shouldCalculate = false;
  videoPlayer->SetPath(caller);
  onPlayerStarted.Invoke();
  videoPlayer->Play();
}

void VideoPlayerManager::EmptyPath() {
  if (videoPlayer != nullptr) videoPlayer->SetPath("");
}

void VideoPlayerManager::Play() {
  if (videoPlayer != nullptr) videoPlayer->Play();
}

void VideoPlayerManager::Pause() {
  shouldCalculate = false;
  if (videoPlayer != nullptr) videoPlayer->Pause();
}

void VideoPlayerManager::Stop() {
  shouldCalculate = false;
  if (videoPlayer != nullptr) videoPlayer->Stop(true);
}

bool VideoPlayerManager::IsVideoPlaying() const {
  return HasMedia() && videoPlayer->IsPlaying();
}

void VideoPlayerManager::Seek(float sliderPos) {
  if (!HasMedia()) return;
  videoPlayer->SetPosition(sliderPos);
}

std::string VideoPlayerManager::CurrentTime() const {
  return GetTimeFromSeconds(HasMedia() ? WholeSeconds(videoPlayer->Time()) : 0);
}

std::string VideoPlayerManager::GetTotalSeconds() const {
  return GetTimeFromSeconds(HasMedia() ? WholeSeconds(videoPlayer->Length()) : 0);
}

std::string VideoPlayerManager::GetTimeFromSeconds(int seconds) {
  // The minutes and seconds components of a time span: a negative span has negative parts.
  int minutes = (seconds / 60) % 60;
  int rest = seconds % 60;
  auto part = [](int value) {
    return value < 0 ? fmt::format("-{:02d}", -value) : fmt::format("{:02d}", value);
  };
  return part(minutes) + ":" + part(rest);
}

float VideoPlayerManager::GetCurrentSliderValue() const {
  float time = HasMedia() ? static_cast<float>(videoPlayer->Time()) : -1.0f;
  float length = HasMedia() ? static_cast<float>(videoPlayer->Length()) : 0.0f;
  // A length not known yet (0, or -1) gives no fraction: dividing by it would read as
  // "played to the end" and end the video as it starts.
  if (length <= 0.0f) return 0.0f;
  float fraction = time / length;
  return std::isnan(fraction) ? 0.0f : fraction;
}

void VideoPlayerManager::SetNormalizedTimeAction(
    Event<std::string, float, std::string>::Handler handler) {
  SubscribeOnce(normalizedValues, std::move(handler));
}

void VideoPlayerManager::SetNormalizedTimeAction(
    std::function<void(std::string, float, std::string)> handler) {
  normalizedValues.Subscribe(
      Event<std::string, float, std::string>::Handler::Function(std::move(handler)));
}

void VideoPlayerManager::SetPrepared(Event<>::Handler handler) {
  SubscribeOnce(onPrepared, std::move(handler));
}

void VideoPlayerManager::SetPrepared(std::function<void()> handler) {
  onPrepared.Subscribe(Event<>::Handler::Function(std::move(handler)));
}

void VideoPlayerManager::SetPlayerStartedAction(Event<>::Handler handler) {
  SubscribeOnce(onPlayerStarted, std::move(handler));
}

void VideoPlayerManager::SetPlayerStartedAction(std::function<void()> handler) {
  onPlayerStarted.Subscribe(Event<>::Handler::Function(std::move(handler)));
}

void VideoPlayerManager::SetMediaEndReached(Event<>::Handler handler) {
  SubscribeOnce(onEndReached, std::move(handler));
}

void VideoPlayerManager::SetMediaEndReached(std::function<void()> handler) {
  onEndReached.Subscribe(Event<>::Handler::Function(std::move(handler)));
}
