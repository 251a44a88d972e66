#pragma once
// The sing-along words under the video: the line being sung in large Devanagari, with its
// words in Latin letters below when the lyrics file has them. Follows the video's play time
// every frame, so a line changes in the frame its cue starts, also after a pause and when the
// player moves on to another video. Lives on the player screen; main thread only.

#include "engine/core/object.h"
#include "playback/lyrics.h"

#include <cstdint>
#include <string>

class GameObject;
class Text;
class VideoButton;
class VideoPlayerManager;

class LyricsLine : public Component {
 public:
  // Scene references.
  VideoPlayerManager* player = nullptr;
  // The band behind the words; shown only while a line is.
  GameObject* band = nullptr;
  Text* line = nullptr;
  Text* latin = nullptr;

  // Loads the lyrics of `video` from the device when it has some and the parents' switch is
  // on; a file that cannot be used is removed (a good one comes with the next play) and
  // reported. Clears what showed before.
  void Show(const VideoButton* video);
  void Clear();
  bool HasLyrics() const { return !lyrics_.empty(); }
  // The cue showing, -1 for none.
  int CurrentCue() const { return current_; }

  // The font size of the sung line: smaller for a long line, so that it fits the band.
  static int LineFontSize(const std::string& utf8);

 protected:
  void Update() override;

 private:
  // The play time in milliseconds as the picture shows it, or -1 without media. The player
  // service may report its time only a few times a second: between two reports it runs on
  // with the clock while playing.
  int64_t MediaTime();
  void ShowCue(int index, int64_t atMs);

  Lyrics lyrics_;
  std::string name_;
  int current_ = -1;
  // The last time the player reported, and the estimate's starting point: the play time
  // anchorMs_ at the clock's anchorAt_ (seconds).
  int64_t lastReported_ = -1;
  int64_t anchorMs_ = 0;
  double anchorAt_ = 0.0;
  int64_t estimate_ = -1;
};
