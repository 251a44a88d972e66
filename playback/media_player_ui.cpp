/*
 * Takes one video at a time from request to end. Taps, next, previous, random and autoplay all go
 * through PlayVideo, which checks the time limits and the ad before PlayTheVideo sets up the
 * screen and, a moment later, starts the player. Update then carries new pictures to the
 * projector's texture and counts down the controls. A video's end is told by the time report or by
 * the media's end signal, and endHandled_ lets just the first through to HandleVideoEnd.
 * ResetVideoPlayer takes back what PlayTheVideo set up, so a change to one often needs the other.
 */
#include "playback/media_player_ui.h"
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engine/core/engine.h"
#include "foundation/user_settings.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "foundation/app_random.h"
#include "foundation/local_storage.h"
#include "foundation/no_more_videos.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "foundation/watch_limit.h"
#include "library/categories_panel.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "menus/main_button.h"
#include "playback/lyrics_line.h"
#include "playback/playlist_handler.h"
#include "playback/video_player_manager.h"

#include <cmath>
#include <exception>

namespace {

// The played share that counts as the end: a 200 s video is handled as ended from about 197 s on,
// while its last seconds may still be playing.
constexpr float END_FRACTION = 0.985f;
constexpr double REFERENCE_IMAGE_DELAY = 0.2;
constexpr double PLAY_DELAY = 0.1;
constexpr double SHOW_CONTROLS_DELAY = 0.15;
constexpr float RESUME_CONTROLS_TIME = 0.5f;

void SetImagesEnabled(const std::vector<Image*>& images, bool enabled) {
  for (Image* image : images) {
    if (image) image->SetEnabled(enabled);
  }
}

void DestroyChildren(GameObject* object) {
  if (!object) return;
  for (const auto& child : object->Children()) Destroy(child.get());
}

}  // namespace

// ---- lifecycle ----

void MediaPlayerUI::Awake() {
  GestureReceiver::Awake();
  Instance = this;
  VideoButton::playTapped->Subscribe(this, &MediaPlayerUI::OnVideoTapped);
  VideoLibrary::storedChanged->Subscribe(this, &MediaPlayerUI::OnStoredVideosChanged);
  VideoLibrary::lyricsArrived->Subscribe(this, &MediaPlayerUI::OnLyricsStored);
}

void MediaPlayerUI::OnEnable() {
  if (player) {
    player->SetNormalizedTimeAction(
        Delegate<std::string, float, std::string>::Bind(this, &MediaPlayerUI::TimeChange));
  }
}

void MediaPlayerUI::Start() {
  projector = GetComponent<RawImage>();
  // Read once, before the check for a player; a later change of the constant does not reach this
  // screen.
  showAfterEveryIteration = static_cast<float>(SongsActivity::Constants::SHOW_AD_AFTER_ITRRATION);
  if (!player) return;
  // Also here for a screen whose adapter was set after it was enabled; the adapter ignores
  // a second subscription of the same handler.
  OnEnable();
  player->SetMediaEndReached(Delegate<>::Bind(this, &MediaPlayerUI::OnMediaEndReached));
}

void MediaPlayerUI::OnDestroy() {
  VideoButton::playTapped->Unsubscribe(this, &MediaPlayerUI::OnVideoTapped);
  VideoLibrary::storedChanged->Unsubscribe(this, &MediaPlayerUI::OnStoredVideosChanged);
  VideoLibrary::lyricsArrived->Unsubscribe(this, &MediaPlayerUI::OnLyricsStored);
  // A screen that a newer one has replaced only unsubscribes; Instance and the library's playing
  // mark belong to the newer one by then.
  if (Instance != this) return;
  Instance = nullptr;
  VideoLibrary::SetPlaying("");
}

void MediaPlayerUI::OnVideoTapped(VideoButton* video) {
  // The event reaches each subscribed screen, so one that is no longer current must not answer, or
  // two screens would open the same video.
  if (Instance != this) return;
  // Comes before PlayVideo, so that the next and previous videos are worked out from an up-to-date
  // list.
  if (PlaylistHandler::Instance) PlaylistHandler::Instance->RefreshList();
  PlayVideo(video);
  if (SetVideoButtons::Instance) SetVideoButtons::Instance->Highlight();
}

void MediaPlayerUI::OnStoredVideosChanged() {
  if (Instance != this) return;
  // The playlist hears the change too; it is brought up to date first either way.
  if (PlaylistHandler::Instance) PlaylistHandler::Instance->RefreshList();
  ShowReferenceButtonImage();
}

void MediaPlayerUI::OnLyricsStored(const std::string& name) {
  // Empty when nothing plays or the button is gone; lyrics for another video are ignored here and
  // are read from the device when that video starts.
  VideoButton* video = currentVideo.Get();
  if (video && video->identicalFileName == name) OnLyricsArrived(video);
}

void MediaPlayerUI::Update() {
  GestureReceiver::Update();
  // Sent in each frame while the screen is open, so a resized window or a moved projector needs no
  // event of its own.
  if (isVideoPlayerOpened) TellShownSize();
  // Stands before the check for playing, so that a picture arriving while the video is paused is
  // still shown.
  UploadFrame();
  if (!player || !player->IsVideoPlaying()) return;
  Engine::Get().RequestFrameIn(0.0);  // the next picture, and the time played
  // Only time that a video plays counts toward the day's limit.
  if (isVideoPlayerOpened && WatchLimit::Instance)
    WatchLimit::Instance->AddPlayedSeconds(Time::deltaTime());
  // While paused the countdown stands still, so the controls stay up.
  if (currentTimeForControlsOnScreen > 0.0f && isVideoPlayerOpened) {
    currentTimeForControlsOnScreen -= static_cast<float>(Time::deltaTime());
    if (currentTimeForControlsOnScreen < 0.0f) HideControls();
  }
}

void MediaPlayerUI::OnApplicationPause(bool paused) {
  // Only the way out is handled: coming back to the app starts nothing here, and the video waits
  // for the play button.
  if (paused) PausePlayer();
}

// ---- play requests ----

bool MediaPlayerUI::CanShowInterestial() const {
  // With a limit of 2, two plays start freely and the third request finds a count of 2, so the ad
  // is due. The count goes back to 0, the video after the ad makes it 1, and the next ad is due
  // two plays after the last one.
  return LocalStorage::GetSessionCount() >= 2 && currentIterationCount >= showAfterEveryIteration;
}

bool MediaPlayerUI::StopIfNoMoreVideos(const char* at) {
  std::optional<NoMoreVideos::Reason> reason = NoMoreVideos::Now();
  if (!reason) return false;
  NoMoreVideos::Record(*reason, at);
  // The screen closes before the event goes out, so listeners find the player already shut. A
  // screen that was not open skips the closing but still sends the event.
  if (isVideoPlayerOpened) ResetVideoPlayer();
  noMoreVideos->Invoke(*reason);
  return true;
}

void MediaPlayerUI::PlayVideo(VideoButton* caller) {
  // A null caller is normal here: the playlist may have no neighbour to offer. Requests made while
  // an earlier one is being handled or its ad is up are dropped, not queued.
  if (!player || !isVideoDonePlaying || !caller) return;
  // At bedtime or with the day's watch time used up no video opens, and no ad is shown in
  // front of one.
  if (StopIfNoMoreVideos("play")) {
    // A grown-up may give more time through the gate: then the tapped video starts.
    waitingForTime_ = WeakRef<VideoButton>(caller);
    return;
  }
  // An accepted request replaces the one that was waiting for more time.
  waitingForTime_ = {};
  // Set only after the limit check: its early return would otherwise leave a closed screen
  // refusing every later tap. PlayTheVideo or OnAdClosed sets it back.
  isVideoDonePlaying = false;
  if (CanShowInterestial()) {
    videoButtonBeforeAdShown = caller;
    // This ad leads on to the video; a close still noted from before would shut the screen
    // instead.
    closeAfterAd_ = false;
    player->Stop();
    player->EmptyPath();
    RequestInterstitial("play");
    return;
  }
  PlayTheVideo(caller);
}

void MediaPlayerUI::RequestInterstitial(const char* at) {
  // Nothing plays under the ad: a video ended by its time report still has a moment to run.
  if (player) player->Pause();
  bannerWanted->Invoke(false);
  // Reset before asking: an immediate answer (no ad ready) then leads to a plain play.
  currentIterationCount = 0.0f;
  Trace::Emit("interstitial_due", {{"at", at}});
  // The ad can outlast this screen, so the callback holds a weak reference and does nothing once
  // the screen is gone.
  WeakRef<MediaPlayerUI> self(this);
  std::function<void()> closed = [self] {
    if (MediaPlayerUI* screen = self.Get()) screen->OnAdClosed();
  };
  if (showInterstitial) {
    // The callback may run inside this call. OnAdClosed has then already run, and the next video
    // may have been set up, by the time it returns, so callers must set videoButtonBeforeAdShown
    // and closeAfterAd_ beforehand.
    showInterstitial(std::move(closed));
  } else {
    closed();
  }
}

// Uses `caller` and `player` unchecked, so it must be reached through PlayVideo, which has tested
// both.
void MediaPlayerUI::PlayTheVideo(VideoButton* caller) {
  currentVideo = caller;
  VideoLibrary::SetPlaying(caller->identicalFileName);
  endHandled_ = false;
  Invoke("ShowReferenceButtonImage", REFERENCE_IMAGE_DELAY, [this] { ShowReferenceButtonImage(); });
  if (CategoriesPanel::Instance) CategoriesPanel::Instance->HidePanel();
  if (MainButton::Instance) MainButton::Instance->HideAllButtons();
  BringControls();
  if (projector) projector->SetEnabled(true);
  if (backGroundImage) backGroundImage->SetEnabled(true);
  SetImagesEnabled(allVideoPlayerSprites, true);
  if (BackGroundMusic::Instance) BackGroundMusic::Instance->PauseBackGroundMusic();
  if (buttons) buttons->SetActive(true);
  currentIterationCount += 1.0f;
  analyticsEvent->Invoke("video_start", "Playing", caller->identicalFileName);
  Trace::Emit("video_started", {{"name", caller->identicalFileName}});
  player->Pause();
  // No voice prompt talks over the video.
  if (Talker::Instance()) Talker::Instance()->Stop();
  // Runs after the old video is paused and before the new path is set. Otherwise a picture left
  // from the old video could be shown, and traced, as the first one of the new video.
  DropPendingFrame();
  firstFrameTraced_ = false;
  TellShownSize();
  SetPath(caller->GetVideoFilePath());
  if (lyricsLine) lyricsLine->Show(caller);
  Invoke("PlayPlayer", PLAY_DELAY, [this] { PlayPlayer(); });
  // Skipped when one video follows another on the open screen, so that player_opened is traced
  // once per opening and pairs with player_closed.
  if (!isVideoPlayerOpened) {
    bannerWanted->Invoke(true);
    isVideoPlayerOpened = true;
    Trace::Emit("player_opened", {{"name", caller->identicalFileName}});
  }
  if (SongsActivity::Constants::autoDownloadEnabled && SetVideoButtons::Instance) {
    SetVideoButtons::Instance->AutoDownloadNextVideo();
  }
  // Requests are taken again from here, although the player itself starts only after PLAY_DELAY.
  isVideoDonePlaying = true;
}

void MediaPlayerUI::SetPath(const std::string& path) {
  if (player) player->SetVideoPath(path);
}

void MediaPlayerUI::OnLyricsArrived(VideoButton* video) {
  if (isVideoPlayerOpened && video != nullptr && video == currentVideo.Get() && lyricsLine)
    lyricsLine->Show(video);
}

void MediaPlayerUI::OnAdClosed() {
  // Must come before PlayVideo below, which would refuse the video while this is false.
  isVideoDonePlaying = true;
  bannerWanted->Invoke(true);
  if (closeAfterAd_) {
    // Cleared before closing, so that it holds for this ad alone. The reset also takes back the
    // banner just asked for.
    closeAfterAd_ = false;
    ResetVideoPlayer();
    return;
  }
  // Goes through PlayVideo again, so the time limits are checked once more after the ad. The count
  // is 0 by now, which keeps a second ad from following with a limit above 0.
  if (VideoButton* video = videoButtonBeforeAdShown.Get()) PlayVideo(video);
}

void MediaPlayerUI::PlayWaitingVideo() {
  // Taken out and cleared first, because PlayVideo stores the button again if there is still no
  // time left.
  VideoButton* waiting = waitingForTime_.Get();
  waitingForTime_ = {};
  if (waiting) PlayVideo(waiting);
}

void MediaPlayerUI::GoHomeAfterAd() {
  // Only notes the wish; the screen stays as it is until OnAdClosed acts on it.
  videoButtonBeforeAdShown = {};
  closeAfterAd_ = true;
}

void MediaPlayerUI::PlayNextVideo() {
  if (!PlaylistHandler::Instance) return;
  PlayVideo(PlaylistHandler::Instance->GetNextVideo(currentVideo.Get()));
}

void MediaPlayerUI::PlayPreviousVideo() {
  if (!PlaylistHandler::Instance) return;
  PlayVideo(PlaylistHandler::Instance->GetPreviousVideo(currentVideo.Get()));
}

int MediaPlayerUI::ChooseRandomVideo(int count, int r, int currentIndex) {
  if (count == 1) return 0;
  if (r < 1 || r >= count) return -1;
  // Steps off the current video to a neighbour. Of 5 videos, a draw of 2 while 2 plays gives 3,
  // and a draw of 4 while 4 plays gives 3, since there is no 5. An index of -1 never matches, so
  // the draw stands.
  if (r == currentIndex) r = (r == count - 1) ? r - 1 : r + 1;
  return r;
}

void MediaPlayerUI::OnRandomVideoObjectClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  PlaylistHandler* playlist = PlaylistHandler::Instance;
  if (!playlist) return;
  int count = playlist->Count();
  int r = 0;
  // A single video needs no draw, and an empty list keeps 0, which ChooseRandomVideo turns into
  // -1.
  if (count > 1) r = AppRandom::Range(0, count);
  int pick = ChooseRandomVideo(count, r, playlist->IndexOf(currentVideo.Get()));
  if (pick >= 0) PlayVideo(playlist->At(pick));
}

void MediaPlayerUI::ResumeVideoPlayback() {
  if (VideoButton* video = currentVideo.Get()) PlayVideo(video);
}

void MediaPlayerUI::ShowReferenceButtonImage() {
  PlaylistHandler* playlist = PlaylistHandler::Instance;
  // With one video or none there is no other to announce, and the display is left as it is.
  if (!playlist || playlist->Count() <= 1 || !NextvideoDisplay) return;
  DestroyChildren(NextvideoDisplay);
  VideoButton* next = playlist->GetNextVideo(currentVideo.Get());
  auto* display = NextvideoDisplay->GetComponent<Image>();
  if (!display) return;
  // Without a reference picture the display keeps the sprite it had.
  if (next && next->Reference) {
    if (auto* reference = next->Reference->GetComponent<Image>())
      display->sprite = reference->sprite;
  }
  display->SetEnabled(true);
  if (NextvideoDisplayText) NextvideoDisplayText->SetActive(true);
}

// ---- the end of a video ----

void MediaPlayerUI::TimeChange(std::string current, float fraction, std::string total) {
  (void)current;
  (void)total;
  // Reports keep coming after the mark is passed, so endHandled_ is what stops a second handling;
  // a paused video is not ended by its report.
  if (fraction >= END_FRACTION && player && player->IsVideoPlaying() && !endHandled_) {
    HandleVideoEnd();
  }
}

void MediaPlayerUI::OnMediaEndReached() {
  // Short videos can end between two time reports before any of them saw 98.5 %.
  if (!isVideoPlayerOpened || !currentVideo || endHandled_) return;
  HandleVideoEnd();
}

void MediaPlayerUI::HandleVideoEnd() {
  // Set before all else, because the steps below may already start the next video, and
  // PlayTheVideo clears the flag for that video's own end.
  endHandled_ = true;
  VideoButton* next = PlaylistHandler::Instance
                          ? PlaylistHandler::Instance->GetNextVideo(currentVideo.Get())
                          : nullptr;
  if (!next) return;
  analyticsEvent->Invoke("video_end", "Video", next->identicalFileName);
  Trace::Emit("video_ended",
              {{"name", NameOf(currentVideo.Get())}, {"next", next->identicalFileName}});
  // An exception from these steps is logged and counted here, so it does not travel on into the
  // player's report that led to this call.
  try {
    // The video that was playing has played to its end; bedtime or the day's limit ends it here.
    if (StopIfNoMoreVideos("end")) return;
    if (CanShowInterestial()) {
      player->EmptyPath();
      // After the ad: the next video with autoplay, else the screen closes as it would have.
      bool autoPlay = usersettings::UserSettings::AutoPlayOn();
      // Both are set before the request, since the answer may come at once. With autoplay off
      // there is no video to play, and OnAdClosed closes the screen.
      videoButtonBeforeAdShown = autoPlay ? next : nullptr;
      closeAfterAd_ = !autoPlay;
      RequestInterstitial("end");
    } else if (usersettings::UserSettings::AutoPlayOn()) {
      // Passes through PlayVideo, so the next video meets the same checks as a tapped one.
      PlayNextVideo();
    } else {
      ResetVideoPlayer();
    }
  } catch (const std::exception& error) {
    Debug::LogError("autoplay failed: {}", error.what());
    analyticsEvent->Invoke("Error_in_AutoPlay", "Video", next->identicalFileName);
  }
}

// ---- closing ----

void MediaPlayerUI::Home() {
  ResetVideoPlayer();
}

void MediaPlayerUI::ResetVideoPlayer() {
  // The state and the name are read before they are cleared below. Closing a screen that is not
  // open is allowed and leaves no trace event.
  bool wasOpen = isVideoPlayerOpened;
  std::string name = NameOf(currentVideo.Get());
  isVideoDonePlaying = true;
  if (player) {
    player->Stop();
    player->EmptyPath();
  }
  // After the stop, so that a picture still waiting is not drawn when the screen opens again.
  DropPendingFrame();
  if (lyricsLine) lyricsLine->Clear();
  DestroyChildren(NextvideoDisplay);
  bannerWanted->Invoke(false);
  HideControls();
  currentVideo = {};
  VideoLibrary::SetPlaying("");
  isVideoPlayerOpened = false;
  // The projector shares this texture, so both references must go; the next opening then starts
  // without the last picture, and UploadFrame makes a new texture.
  videoPlayerTexture.reset();
  if (projector) projector->texture.reset();
  if (SetVideoButtons::Instance) SetVideoButtons::Instance->UnHighlightAll();
  if (backGroundImage) backGroundImage->SetEnabled(false);
  SetImagesEnabled(allVideoPlayerSprites, false);
  if (projector) projector->SetEnabled(false);
  if (MainButton::Instance) {
    MainButton::Instance->OnMainSceneLoad();
    MainButton::Instance->ShowMoreAppsButton();
  }
  if (buttons) buttons->SetActive(false);
  if (CategoriesPanel::Instance) CategoriesPanel::Instance->ShowPanel();
  if (usersettings::UserSettings::BackgroundMusicOn() && BackGroundMusic::Instance)
    BackGroundMusic::Instance->ResumeBackGroundMusic();
  if (wasOpen) Trace::Emit("player_closed", {{"name", name}});
}

// ---- playback controls ----

void MediaPlayerUI::PlayPlayer() {
  if (play) play->gameObject()->SetActive(false);
  if (pause) pause->gameObject()->SetActive(true);
  if (player) player->Play();
}

void MediaPlayerUI::PausePlayer() {
  if (play) play->gameObject()->SetActive(true);
  if (pause) pause->gameObject()->SetActive(false);
  if (player) player->Pause();
  // Starts the full time afresh. Update does not count down while paused, so the controls stay
  // until playing goes on, and then for this long.
  currentTimeForControlsOnScreen = maxTimeForControlsOnScreen;
}

void MediaPlayerUI::OnPausePlayClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (player && player->IsVideoPlaying()) {
    PausePlayer();
  } else {
    PlayPlayer();
  }
}

void MediaPlayerUI::SetPausePlay(bool isPause) {
  if (isPause) {
    if (play) play->Play("Enter");
    if (pause) pause->Play("Exit");
    if (player) player->Pause();
    currentTimeForControlsOnScreen = maxTimeForControlsOnScreen;
  } else {
    if (play) play->Play("Exit");
    if (pause) pause->Play("Exit");
    if (player) player->Play();
    // After resuming, the controls go once half a second has been played, instead of the usual
    // full time.
    currentTimeForControlsOnScreen = RESUME_CONTROLS_TIME;
  }
}

void MediaPlayerUI::PlayIfPaused() {
  if (player && !player->IsVideoPlaying()) player->Play();
}

// Moves only the player: unlike PlayPlayer and PausePlayer, this and Pause leave the play and
// pause buttons and the countdown as they are.
void MediaPlayerUI::Play() {
  if (player) player->Play();
}

void MediaPlayerUI::Pause() {
  if (player) player->Pause();
}

void MediaPlayerUI::BringControls() {
  currentTimeForControlsOnScreen = maxTimeForControlsOnScreen;
  if (PlayerControlPanel) PlayerControlPanel->SetActive(true);
  ContolsShowing = true;
}

void MediaPlayerUI::HideControls(bool deactivate) {
  (void)deactivate;
  // At 0 the countdown in Update rests, so the hiding is not repeated in each frame.
  currentTimeForControlsOnScreen = 0.0f;
  if (PlayerControlPanel) PlayerControlPanel->SetActive(false);
  ContolsShowing = false;
}

// Controls that are already up stay up and get their full time again.
void MediaPlayerUI::ToggleControls() {
  BringControls();
}

void MediaPlayerUI::ToggleShowControl() {
  if (ContolsShowing) {
    HideControls();
  } else {
    Invoke("BringControls", SHOW_CONTROLS_DELAY, [this] { BringControls(); });
  }
}

void MediaPlayerUI::OnTap() {
  ToggleControls();
}

void MediaPlayerUI::OnDoubleTap() {
  BringControls();
}

void MediaPlayerUI::OnPointerExit(const PointerEventData& eventData) {
  (void)eventData;
  // Restarts the time only; hidden controls stay hidden, and the countdown then runs out without a
  // visible change.
  if (Instance) Instance->currentTimeForControlsOnScreen = Instance->maxTimeForControlsOnScreen;
}

// ---- the picture ----

void MediaPlayerUI::UploadFrame() {
  if (!isVideoPlayerOpened || !player || !player->videoPlayer || !projector) return;
  // Without a new picture the texture keeps the last one, which stays on screen.
  if (!player->videoPlayer->TakeFrame(frame_)) return;
  // A frame without a size or without any picture, in memory or native, is taken but not shown.
  if (frame_.width <= 0 || frame_.height <= 0 || (frame_.pixels.empty() && !frame_.native)) return;
  if (!videoPlayerTexture) {
    videoPlayerTexture = std::make_shared<Texture>(frame_.width, frame_.height);
    videoPlayerTexture->name = "video";
  }
  if (frame_.native) {
    // The picture stays with the platform; the texture only learns that it changed.
    videoPlayerTexture->SetNative(frame_.width, frame_.height, frame_.native);
  } else {
    // Hand the frame's buffer to the texture and keep the texture's old one for the next
    // frame, so that playing allocates nothing per frame.
    std::vector<uint8_t> spare = std::move(videoPlayerTexture->pixels);
    // The two buffers change places: the texture gets the new pixels, and its old buffer goes back
    // into frame_ for the player to fill next.
    videoPlayerTexture->SetPixels(frame_.width, frame_.height, frame_.pitch, PixelFormat::BGRX32,
                                  std::move(frame_.pixels));
    frame_.pixels = std::move(spare);
  }
  // Needed for the first picture after opening, as closing has emptied the projector; later
  // pictures change the same texture.
  if (projector->texture != videoPlayerTexture) projector->texture = videoPlayerTexture;
  if (!firstFrameTraced_) {
    firstFrameTraced_ = true;
    Trace::Emit(
        "video_frame",
        {{"name", NameOf(currentVideo.Get())}, {"width", frame_.width}, {"height", frame_.height}});
  }
}

void MediaPlayerUI::TellShownSize() {
  if (!projector || !player || !player->videoPlayer) return;
  // Two opposite corners are turned into screen points and subtracted, so the size is right
  // whichever way the axes run: corners at y 900 and 180 give a height of 720.
  Rect box = projector->transform().GetWorldRect();
  Vector2 a = Canvas::CanvasToScreen({box.x, box.y});
  Vector2 b = Canvas::CanvasToScreen({box.x + box.width, box.y + box.height});
  player->videoPlayer->SetShownSize(static_cast<int>(std::lround(std::fabs(b.x - a.x))),
                                    static_cast<int>(std::lround(std::fabs(b.y - a.y))));
}

void MediaPlayerUI::DropPendingFrame() {
  // The result is not looked at: taking the picture is enough to remove it, and frame_ is filled
  // anew by the next one.
  if (player && player->videoPlayer) player->videoPlayer->TakeFrame(frame_);
}

std::string MediaPlayerUI::NameOf(const VideoButton* button) {
  return button ? button->identicalFileName : std::string();
}
