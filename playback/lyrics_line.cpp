#include "playback/lyrics_line.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "engine/ui/text.h"
#include "foundation/user_settings.h"
#include "foundation/video_file.h"
#include "library/video_button.h"
#include "platform/video_player.h"
#include "playback/video_player_manager.h"
#include "playback/web_vtt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// How far the estimate may run ahead of the last reported time (the player reports at least
// four times a second while it plays).
constexpr int64_t MAX_RUN_AHEAD_MS = 400;
// A report this little behind the estimate is the report's own lag, not a jump back: the
// estimate holds, so that a line never flickers back to the one before.
constexpr int64_t LAG_MS = 120;

}  // namespace

void LyricsLine::Show(const VideoButton* video) {
  Clear();
  if (video == nullptr || video->lyricsFile.empty() || !usersettings::UserSettings::LyricsOn())
    return;
  name_ = video->identicalFileName;
  const std::string path = video->GetLyricsFilePath();
  // Not fetched yet, or the fetch failed (reported then): the video plays without words. A
  // link in place of the file is not ours and is not read.
  if (!VideoFile::IsStored(path)) return;
  std::string error;
  if (!WebVtt::Load(path, lyrics_, error)) {
    Debug::LogWarning("lyrics: cannot use {}: {}; {} plays without its words", path, error, name_);
    Trace::Emit("lyrics_unusable", {{"name", name_}, {"reason", error}});
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return;
  }
  Trace::Emit("lyrics_loaded",
              {{"name", name_}, {"cues", static_cast<int64_t>(lyrics_.cues.size())}});
}

void LyricsLine::Clear() {
  lyrics_.cues.clear();
  name_.clear();
  current_ = -1;
  lastReported_ = -1;
  anchorMs_ = 0;
  estimate_ = -1;
  if (band != nullptr) band->SetActive(false);
  if (line != nullptr) line->text.clear();
  if (latin != nullptr) latin->text.clear();
}

int LyricsLine::LineFontSize(const std::string& utf8) {
  size_t length = Utf8::Length(utf8);
  return length <= 34 ? 76 : length <= 48 ? 60 : length <= 70 ? 46 : 36;
}

int64_t LyricsLine::MediaTime() {
  VideoPlayer* video = player != nullptr ? player->videoPlayer : nullptr;
  if (video == nullptr || !video->HasMedia()) return -1;
  const int64_t reported = video->Time();
  const bool playing = video->IsPlaying();
  const double now = Time::unscaledTime();
  if (reported != lastReported_) {
    // A new report (or a jump): the estimate starts from it.
    lastReported_ = reported;
    anchorMs_ = reported;
    anchorAt_ = now;
  } else if (!playing) {
    // Paused: the estimate stands still and goes on from where it stood.
    anchorMs_ = estimate_ >= 0 ? estimate_ : reported;
    anchorAt_ = now;
  }
  int64_t estimate = anchorMs_ + static_cast<int64_t>(std::llround((now - anchorAt_) * 1000.0));
  estimate = std::min(estimate, reported + MAX_RUN_AHEAD_MS);
  if (estimate < estimate_ && estimate_ - estimate <= LAG_MS) estimate = estimate_;
  estimate_ = estimate;
  return estimate;
}

void LyricsLine::Update() {
  if (lyrics_.empty()) return;
  const int64_t at = MediaTime();
  const int index = at < 0 ? -1 : lyrics_.Find(at);
  if (index != current_) ShowCue(index, at);
}

void LyricsLine::ShowCue(int index, int64_t atMs) {
  current_ = index;
  if (index < 0) {
    if (band != nullptr) band->SetActive(false);
    Trace::Emit("lyrics_line", {{"name", name_}, {"cue", -1}, {"at_ms", atMs}});
    return;
  }
  const LyricsCue& cue = lyrics_.cues[static_cast<size_t>(index)];
  if (line != nullptr) {
    line->text = cue.line;
    line->fontSize = LineFontSize(cue.line);
  }
  if (latin != nullptr) latin->text = cue.latin;
  if (band != nullptr) band->SetActive(true);
  Trace::Emit("lyrics_line", {{"name", name_},
                              {"cue", index},
                              {"start_ms", cue.startMs},
                              {"at_ms", atMs},
                              {"text", cue.line},
                              {"latin", cue.latin}});
}
