#pragma once
// The full-screen video player. Opens over the main screen when a video button is tapped,
// plays the video's local file through the adapter, shows and hides an overlay of controls,
// steps through the playlist (next, previous, random), puts an interstitial in front of a
// play or after a video's end when one is due, runs on to the next video with autoplay, and
// closes back to the main screen. Taps on the picture come through the gesture receiver. One
// component in the main scene, reached through Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"
#include "foundation/no_more_videos.h"
#include "menus/gesture_receiver.h"
#include "platform/video_player.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Animator;
class Image;
class LyricsLine;
class RawImage;
class Texture;
class VideoButton;
class VideoPlayerManager;

class MediaPlayerUI : public Gesture::GestureReceiver,
                      public Gesture::ITapListener,
                      public Gesture::IDoubleTapListener,
                      public IPointerExitHandler {
 public:
  // Scene references.
  VideoPlayerManager* player = nullptr;
  // The picture the decoded frames are drawn into; created with the first frame, released
  // when the screen closes.
  std::shared_ptr<Texture> videoPlayerTexture;
  GameObject* PlayerControlPanel = nullptr;
  // The next video's picture (an Image on the object) and the label beside it.
  GameObject* NextvideoDisplay = nullptr;
  GameObject* NextvideoDisplayText = nullptr;
  // The sing-along words under the picture.
  LyricsLine* lyricsLine = nullptr;
  // The player's control buttons; active only while the screen is open.
  GameObject* buttons = nullptr;
  Animator* pause = nullptr;
  Animator* play = nullptr;
  Image* backGroundImage = nullptr;
  // Seconds the controls stay up after being brought up.
  float maxTimeForControlsOnScreen = 4.0f;
  // Plays between two interstitials (the remote switch, read when the screen first runs).
  float showAfterEveryIteration = 2.0f;
  float currentTimeForControlsOnScreen = 0.0f;
  // Plays started since the last interstitial.
  float currentIterationCount = 0.0f;

  static inline AppInstance<MediaPlayerUI> Instance;
  // The running app's player screen is open.
  static bool IsOpen() { return Instance && Instance->isVideoPlayerOpened; }

  // What the player screen tells the parts of the app above it; the app subscribes.
  // The banner may show (true) or must go (false).
  static inline AppLocal<Event<bool>> bannerWanted;
  // An analytics event: name, parameter, value.
  static inline AppLocal<Event<const std::string&, const std::string&, const std::string&>>
      analyticsEvent;
  // Bedtime has begun, or the day's watch time is used up: the player has closed.
  static inline AppLocal<Event<NoMoreVideos::Reason>> noMoreVideos;
  // Shows an interstitial if one is ready; the callback runs once, after the ad has closed,
  // or at once when none is shown. Unset: no ads.
  static inline AppLocal<std::function<void(std::function<void()>)>> showInterstitial;

  bool isVideoPlayerOpened = false;
  // The button whose video plays; empty while closed, and once the button is gone.
  WeakRef<VideoButton> currentVideo;
  // The button to play when an interstitial closes.
  WeakRef<VideoButton> videoButtonBeforeAdShown;
  // Images that belong to the open player; enabled while it is open.
  std::vector<Image*> allVideoPlayerSprites;
  // The RawImage on this object that shows the video picture.
  RawImage* projector = nullptr;
  bool ContolsShowing = false;
  // Accepts a play request; false from an accepted request until its video has started or
  // the interstitial in front of it has closed.
  bool isVideoDonePlaying = true;

  // ---- play requests and navigation ----
  // The single entry for playing a video; may put an interstitial first.
  void PlayVideo(VideoButton* caller);
  void PlayNextVideo();
  void PlayPreviousVideo();
  void OnRandomVideoObjectClicked();
  // Plays currentVideo again from its beginning.
  void ResumeVideoPlayback();
  void Home();
  // Closes the screen and gives the main screen back.
  void ResetVideoPlayer();
  // The end of an interstitial this screen asked for.
  void OnAdClosed();
  // More time was given after a tap that found none left: that video starts now.
  void PlayWaitingVideo();
  // The back key ended the interstitial on screen: once it has closed, the screen closes and
  // gives the main screen back instead of playing on.
  void GoHomeAfterAd();
  // Second session or later, and enough plays since the last interstitial.
  bool CanShowInterestial() const;
  // Shows the next video's picture.
  void ShowReferenceButtonImage();
  // The lyrics of `video` have just been stored: shown at once if it is the one playing.
  void OnLyricsArrived(VideoButton* video);
  void SetPath(const std::string& path);

  // ---- playback controls ----
  void PlayPlayer();
  void PausePlayer();
  void OnPausePlayClicked();
  void SetPausePlay(bool isPause);
  void PlayIfPaused();
  void Play();
  void Pause();
  void BringControls();
  void HideControls(bool deactivate = false);
  void ToggleControls();
  void ToggleShowControl();
  // A single tap on the picture brings the controls up, and so does a double tap.
  void OnTap() override;
  void OnDoubleTap() override;
  // The pointer left the screen (a finger lifted): the controls stay their full time again.
  void OnPointerExit(const PointerEventData& eventData) override;

  // The random pick for a playlist of `count` videos, a draw `r` in [0, count) and the
  // position of the current video (-1 when it is not in the list): the position to play, or
  // -1 for none. A draw of 0 picks nothing when there are two or more videos.
  static int ChooseRandomVideo(int count, int r, int currentIndex);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void PlayTheVideo(VideoButton* caller);
  // What the row and the library tell the screen.
  void OnVideoTapped(VideoButton* video);
  void OnStoredVideosChanged();
  void OnLyricsStored(const std::string& name);
  // The adapter's once-a-second report: time text, played fraction, length text.
  void TimeChange(std::string current, float fraction, std::string total);
  void OnMediaEndReached();
  void HandleVideoEnd();
  // Closes the player when bedtime or the day's limit holds, with its prompt and dialog; true
  // when it stopped. `at` names the moment for the trace ("play": a video asked to open,
  // "end": the playing one ended).
  bool StopIfNoMoreVideos(const char* at);
  // Asks for an interstitial; the answer comes to OnAdClosed.
  void RequestInterstitial(const char* at);
  // Copies the newest decoded picture into the texture the projector shows.
  void UploadFrame();
  // Tells the video player the projector's size in window pixels, so that it decodes the
  // pictures at the size they are shown.
  void TellShownSize();
  // Drops a picture still waiting from the media before (or the cleared one after a stop).
  void DropPendingFrame();
  static std::string NameOf(const VideoButton* button);

  // The end of the current video has been handled (by the time report or the end of the
  // media); cleared when a video starts. One end, one handling.
  bool endHandled_ = false;
  // The video tapped when no more time was left today (or at bedtime).
  WeakRef<VideoButton> waitingForTime_;
  // An interstitial after a video's end with autoplay off: close once it is over.
  bool closeAfterAd_ = false;
  // The current video's first picture has been shown (traced once per video).
  bool firstFrameTraced_ = false;
  VideoFrame frame_;
};
