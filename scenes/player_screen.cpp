/*
 * Builds the video player screen: a black backdrop, the video surface, the lyrics band and the
 * controls, and returns the MediaPlayerUI that ties them together. MediaPlayerUI holds references
 * to the parts, and the buttons call either it or the Buttons component on their group. The tree
 * is assembled detached, with its references set, and only then joins the canvas. The backdrop,
 * the video surface, the lyrics band and the control panel all start disabled or inactive, so at
 * first the player covers nothing.
 */
#include "scenes/player_screen.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "foundation/localized_text.h"
#include "playback/buttons.h"
#include "playback/lyrics_line.h"
#include "playback/media_player_ui.h"
#include "playback/video_player_manager.h"
#include "scenes/ui_builders.h"

namespace {

constexpr Vector2 BUTTON_SIZE{170.0f, 170.0f};
// The banner shows along the bottom edge while a video plays (up to 130 units of the 1080
// high canvas); the next video's picture sits clear above it.
constexpr float NEXT_PICTURE_Y = 250.0f;

Image* StretchedImage(GameObject* parent, const std::string& name, Color color) {
  GameObject* object = parent->CreateChild(name);
  object->transform.Stretch();
  auto* image = object->AddComponent<Image>();
  image->color = color;
  return image;
}

void BuildControls(GameObject* screenObject, MediaPlayerUI* screen) {
  GameObject* panel = screenObject->CreateChild("PlayerControlPanel");
  panel->transform.Stretch();
  // The panel, the button group inside it and the single images are switched off separately, so
  // showing the panel alone reveals neither the band nor the buttons.
  panel->SetActive(false);
  screen->PlayerControlPanel = panel;

  // A dark band behind the top row of buttons.
  GameObject* band = panel->CreateChild("PlayerTopBand");
  band->transform.anchorMin = {0.0f, 1.0f};
  band->transform.anchorMax = {1.0f, 1.0f};
  band->transform.pivot = {0.5f, 1.0f};
  band->transform.sizeDelta = {0.0f, 230.0f};
  auto* bandImage = band->AddComponent<Image>();
  bandImage->color = {0.0f, 0.0f, 0.0f, 0.35f};
  bandImage->raycastTarget = false;
  bandImage->SetEnabled(false);
  screen->allVideoPlayerSprites.push_back(bandImage);

  GameObject* group = panel->CreateChild("PlayerButtons");
  group->transform.Stretch();
  group->SetActive(false);
  auto* handlers = group->AddComponent<Buttons>();
  screen->buttons = group;

  UiBuilders::PictureButton(group, "PlayerHome", "button.home", {0.0f, 1.0f}, {130.0f, -120.0f},
                            BUTTON_SIZE, [handlers] { handlers->OnHomeButtonClicked(); });
  UiBuilders::PictureButton(group, "PlayerRandom", "button.random", {1.0f, 1.0f},
                            {-130.0f, -120.0f}, BUTTON_SIZE,
                            [handlers] { handlers->OnRandomVideoButtonClicked(); });
  UiBuilders::PictureButton(group, "PlayerPrevious", "button.previous", {0.0f, 0.5f},
                            {130.0f, 0.0f}, BUTTON_SIZE,
                            [handlers] { handlers->OnLeftArrowClicked(); });
  UiBuilders::PictureButton(group, "PlayerNext", "button.next", {1.0f, 0.5f}, {-130.0f, 0.0f},
                            BUTTON_SIZE, [handlers] { handlers->OnRightArrowClicked(); });

  // Play and pause share the centre; one of them shows at a time.
  Button* playButton =
      UiBuilders::PictureButton(group, "PlayerPlay", "button.play", {0.5f, 0.5f}, {0.0f, 0.0f},
                                {200.0f, 200.0f}, [screen] { screen->OnPausePlayClicked(); });
  Button* pauseButton =
      UiBuilders::PictureButton(group, "PlayerPause", "button.pause", {0.5f, 0.5f}, {0.0f, 0.0f},
                                {200.0f, 200.0f}, [screen] { screen->OnPausePlayClicked(); });
  screen->play = UiBuilders::AddEnterExitAnimator(playButton->gameObject());
  screen->pause = UiBuilders::AddEnterExitAnimator(pauseButton->gameObject());
  // Both buttons are the same size at the same point and run the same handler, so one must be
  // hidden; pause is the one left active, as for a video that is running.
  playButton->gameObject()->SetActive(false);

  GameObject* next = panel->CreateChild("NextVideoDisplay");
  next->transform.anchorMin = {1.0f, 0.0f};
  next->transform.anchorMax = {1.0f, 0.0f};
  // Centred 250 units up and 158 high, the picture spans 171 to 329, clear of the 130 unit banner.
  next->transform.anchoredPosition = {-200.0f, NEXT_PICTURE_Y};
  next->transform.sizeDelta = {280.0f, 158.0f};
  auto* nextImage = next->AddComponent<Image>();
  nextImage->preserveAspect = true;
  nextImage->SetEnabled(false);
  // The next video's picture looks like a card: a tap plays that video, as the arrow does.
  auto* nextCard = next->AddComponent<Button>();
  nextCard->targetGraphic = nextImage;
  nextCard->onClick.AddListener([handlers] { handlers->OnRightArrowClicked(); });
  screen->NextvideoDisplay = next;

  GameObject* label = panel->CreateChild("NextVideoText");
  label->transform.anchorMin = {1.0f, 0.0f};
  label->transform.anchorMax = {1.0f, 0.0f};
  // Centred at 365 and 60 high, the label starts at 335, 6 units above the picture.
  label->transform.anchoredPosition = {-200.0f, NEXT_PICTURE_Y + 115.0f};
  label->transform.sizeDelta = {280.0f, 60.0f};
  auto* text = label->AddComponent<Text>();
  Localize(text, "Next");
  text->fontSize = 44;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  label->SetActive(false);
  screen->NextvideoDisplayText = label;
}

// The words under the picture, clear above the banner strip and left of the next video's
// picture; below the controls, which draw over them.
void BuildLyrics(GameObject* screenObject, MediaPlayerUI* screen, VideoPlayerManager* adapter) {
  GameObject* band = screenObject->CreateChild("LyricsBand");
  band->transform.anchorMin = band->transform.anchorMax = {0.5f, 0.0f};
  band->transform.pivot = {0.5f, 0.0f};
  // Starts 15 units above the banner's 130 and ends at 335. The width of 1240 reaches 620 to each
  // side of the middle, which on a canvas 1920 wide is where the next video's picture begins.
  band->transform.anchoredPosition = {0.0f, 145.0f};
  band->transform.sizeDelta = {1240.0f, 190.0f};
  auto* backing = band->AddComponent<Image>();
  backing->color = {0.0f, 0.0f, 0.0f, 0.55f};
  backing->raycastTarget = false;
  band->SetActive(false);

  // Each line is placed by its bottom edge, measured up from the bottom of the band.
  auto addLine = [band](const char* name, float y, float height, int size, Color color) {
    GameObject* o = band->CreateChild(name);
    o->transform.anchorMin = o->transform.anchorMax = {0.5f, 0.0f};
    o->transform.pivot = {0.5f, 0.0f};
    o->transform.anchoredPosition = {0.0f, y};
    o->transform.sizeDelta = {1200.0f, height};
    auto* text = o->AddComponent<Text>();
    text->fontSize = size;
    text->bold = true;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    return text;
  };
  // Sits on the screen object rather than on the band, which starts inactive, so the component
  // does not go inactive with it.
  auto* lyrics = screenObject->AddComponent<LyricsLine>();
  lyrics->player = adapter;
  lyrics->band = band;
  // The main line takes 62 to 182 and the smaller one below it 8 to 64, both inside the band's
  // 190.
  lyrics->line = addLine("LyricsLine", 62.0f, 120.0f, 76, {1.0f, 0.93f, 0.35f, 1.0f});
  lyrics->latin = addLine("LyricsLatin", 8.0f, 56.0f, 40, {1.0f, 1.0f, 1.0f, 1.0f});
  screen->lyricsLine = lyrics;
}

}  // namespace

MediaPlayerUI* BuildPlayerScreen(GameObject* canvas) {
  // Added to the canvas before the player, so it is drawn behind the video. It starts disabled to
  // leave the home screen visible.
  Image* backdrop = StretchedImage(canvas, "PlayerBackdrop", {0.0f, 0.0f, 0.0f, 1.0f});
  backdrop->SetEnabled(false);

  // Built apart and added last, so that every reference is set before its components wake.
  std::unique_ptr<GameObject> built = GameObject::Create("MediaPlayer");
  // The canvas takes ownership below, but the object keeps its address, so the pointers taken from
  // it, including the one returned, still point to the same components.
  GameObject* screenObject = built.get();
  screenObject->transform.Stretch();
  auto* projector = screenObject->AddComponent<RawImage>();
  // Videos of any shape keep it, with black bars over the backdrop.
  projector->preserveAspect = true;
  projector->SetEnabled(false);
  auto* adapter = screenObject->AddComponent<VideoPlayerManager>();
  auto* screen = screenObject->AddComponent<MediaPlayerUI>();
  screen->player = adapter;
  screen->backGroundImage = backdrop;
  // Must come before the controls: children are drawn in the order they are created, and the
  // controls go over the words.
  BuildLyrics(screenObject, screen, adapter);
  BuildControls(screenObject, screen);
  canvas->AddChild(std::move(built));
  return screen;
}
