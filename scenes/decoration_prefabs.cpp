/*
 * Builds the home screen's moving scenery, its tap sparkles and the help button. Clouds and birds
 * share one kind of controller, made by FloatingController, that holds a leftward and a rightward
 * flight; a movement component on each gets the ranges for delay and speed. Stars are not built up
 * front: the sparkle component receives BuildStar as a function.
 */
#include "scenes/ui_prefabs.h"

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "menus/delay_animation.h"
#include "menus/info_panels.h"
#include "menus/sparke_effects.h"
#include "scenes/popup_builders.h"

#include <memory>
#include <string>
#include <vector>

using namespace PopupBuilders;

namespace {

// The drifting decorations move a few pixels at a time, 10 (birds) and 5 (clouds) times a
// second: enough for something drifting past, and the sky is drawn again that often rather
// than every frame. A cloud's steps fall on a bird's, so together they wake the loop 10
// times a second, and off screen not at all.
constexpr float BIRD_STEP_SECONDS = 1.0f / 10.0f;
// Must stay a whole multiple of the bird step, here 0.2 s against 0.1 s, or the clouds would wake
// the loop at times of their own.
constexpr float CLOUD_STEP_SECONDS = 1.0f / 5.0f;

// Drifting across the sky: the whole width in `seconds`, then off screen for the rest of
// the loop.
std::shared_ptr<const AnimatorController> FloatingController(float y, float seconds, float loop,
                                                             bool flaps) {
  // The height is written into the curves, so each cloud and bird needs a controller of its own.
  auto controller = std::make_shared<AnimatorController>();
  auto drift = [&](const char* name, float from, float to) {
    AnimationClip clip(name, true);
    // The clip lasts longer than the flight, and the rest is the pause off screen: a cloud flies
    // for 45 s of a 60 s loop and stays out of sight for 15 s, a bird flies for 14 s of 24 s.
    clip.length = loop;
    clip.Add("", AnimatedProperty::PositionX, AnimationCurve({{0.0f, from}, {seconds, to}}));
    // A gentle rise and fall during the flight: a bird at height 250 reaches 290 after 7 s and is
    // back at 250 after 14 s.
    clip.Add("", AnimatedProperty::PositionY,
             AnimationCurve({{0.0f, y, Ease::EaseInOut},
                             {seconds / 2.0f, y + 40.0f, Ease::EaseInOut},
                             {seconds, y}}));
    if (flaps) {
      std::vector<Keyframe> up;
      std::vector<Keyframe> down;
      // Flapping while in the sky only: off screen, nothing changes until the next flight.
      for (float t = 0.0f; t <= seconds; t += 0.25f) {
        // Adding 0.5 rounds to the nearest step number; even steps show the raised wing and odd
        // ones the lowered. At t = 0.25 the step is 1, so the wing is down. A 14 s flight ends on
        // step 56, wing up.
        bool on = static_cast<int>(t / 0.25f + 0.5f) % 2 == 0;
        // Constant keys hold their value until the next one, since an active flag has nothing
        // between on and off. The two lists are exact opposites, so one wing picture shows at a
        // time.
        up.push_back({t, on ? 1.0f : 0.0f, Ease::Constant});
        down.push_back({t, on ? 0.0f : 1.0f, Ease::Constant});
      }
      clip.Add("WingUp", AnimatedProperty::Active, AnimationCurve(up));
      clip.Add("WingDown", AnimatedProperty::Active, AnimationCurve(down));
    }
    return clip;
  };
  controller->AddEmptyState("Idle");
  // States are registered under the DelayAnimation constants, so code that plays a flight by those
  // constants finds it here.
  controller->AddState(DelayAnimation::FLOATING_LEFT,
                       drift(DelayAnimation::FLOATING_LEFT, 1150.0f, -1150.0f));
  controller->AddState(DelayAnimation::FLOATING_RIGHT,
                       drift(DelayAnimation::FLOATING_RIGHT, -1150.0f, 1150.0f));
  return controller;
}

std::unique_ptr<GameObject> BuildStar() {
  static const char* const colours[] = {"effect.star.yellow", "effect.star.pink",
                                        "effect.star.blue"};
  // Kept between calls so that successive stars take turns: yellow, pink, blue, then yellow again.
  static int next = 0;
  auto star = GameObject::Create("Star");
  star->transform.sizeDelta = {120.0f, 120.0f};
  auto* image = star->AddComponent<Image>();
  image->sprite = Assets::Sprite(colours[next++ % 3]);
  // Stars appear over the screen, so they must not catch taps meant for what lies below.
  image->raycastTarget = false;
  AnimationClip burst("StarBurst");
  // The star pops from 0.2 to 1.4 times its size in a quarter of a second, then settles to 0.9
  // while it fades.
  burst.AddScale("", {{0.0f, {0.2f, 0.2f}}, {0.25f, {1.4f, 1.4f}}, {0.6f, {0.9f, 0.9f}}},
                 Ease::EaseOut);
  burst.Add("", AnimatedProperty::Alpha,
            AnimationCurve({{0.0f, 1.0f}, {0.35f, 1.0f}, {0.6f, 0.0f}}));
  // Stays active until 0.6 s, when the fade has reached zero, and then switches the star off.
  burst.Add("", AnimatedProperty::Active,
            AnimationCurve({{0.0f, 1.0f, Ease::Constant}, {0.6f, 0.0f}}));
  AnimatorController controller;
  controller.AddState("StarBurst", burst);
  star->AddComponent<Animator>()->SetController(std::move(controller));
  star->AddComponent<Sparkle>();
  return star;
}

void BuildCloud(GameObject* sky, int index, float y, float speedScale) {
  // Starts at x = 1150, where the leftward flight begins, so the cloud is out of sight until it
  // first moves.
  GameObject* cloud = Placed(sky, "Cloud" + std::to_string(index), {1150.0f, y}, {420.0f, 220.0f});
  AddImage(cloud, "cloud." + std::to_string(index));
  cloud->AddComponent<SparkleRect>();
  auto* animator = cloud->AddComponent<Animator>();
  animator->SetController(FloatingController(y, 45.0f, 60.0f, false));
  animator->stepInterval = CLOUD_STEP_SECONDS;
  auto* movement = cloud->AddComponent<CloudMovement>();
  // Higher numbers wait longer, which spreads the clouds out: cloud 1 gets a delay of 6 to 16 s,
  // cloud 3 one of 14 to 28 s.
  movement->minDelay = 2.0f + static_cast<float>(index) * 4.0f;
  movement->maxDelay = 10.0f + static_cast<float>(index) * 6.0f;
  // The scale shifts the whole range: a scale of 1.2 gives speeds from 0.72 to 1.44.
  movement->minSpeed = 0.6f * speedScale;
  movement->maxSpeed = 1.2f * speedScale;
  movement->minScale = 0.6f;
  movement->maxScale = 1.1f;
}

void BuildBird(GameObject* sky, const std::string& colour, float y) {
  GameObject* bird = Placed(sky, "Bird_" + colour, {-1150.0f, y}, {160.0f, 128.0f});
  // The child names must match the paths "WingUp" and "WingDown" that the flapping curves address.
  GameObject* up = Stretched(bird, "WingUp");
  AddImage(up, "bird." + colour + ".wing_up", WHITE, false);
  GameObject* down = Stretched(bird, "WingDown");
  AddImage(down, "bird." + colour + ".wing_down", WHITE, false);
  // Before the first flight no curve has set the wings yet, so one is hidden here to avoid showing
  // both.
  down->SetActive(false);
  auto* animator = bird->AddComponent<Animator>();
  animator->SetController(FloatingController(y, 14.0f, 24.0f, true));
  animator->stepInterval = BIRD_STEP_SECONDS;
  auto* movement = bird->AddComponent<BirdMovement>();
  movement->minDelay = 3.0f;
  movement->maxDelay = 12.0f;
  movement->minSpeed = 0.7f;
  movement->maxSpeed = 1.3f;
}

}  // namespace

void BuildDecorations(GameObject* screen) {
  GameObject* background = Stretched(screen, "Background");
  AddImage(background, "background.main");

  GameObject* sky = Stretched(screen, "Sky");
  BuildCloud(sky, 1, 380.0f, 1.0f);
  BuildCloud(sky, 2, 300.0f, 0.8f);
  BuildCloud(sky, 3, 440.0f, 1.2f);
  BuildBird(sky, "blue", 250.0f);
  BuildBird(sky, "red", 340.0f);

  GameObject* effects = screen->CreateChild("SparkeEffects");
  auto* sparkles = effects->AddComponent<SparkeEffects>();
  // The function itself is stored, not a star, so each call makes a new one in the next colour.
  sparkles->starTemplate = BuildStar;
  sparkles->starParent = screen;
  // The background's transform is the only panel handed to the sparkles.
  sparkles->panels = {&background->transform};
  sparkles->audioSource = effects->AddComponent<AudioSource>();
  sparkles->sparkleClick = AudioClip::Load("sound.sparkle");
  sparkles->buttonClick = AudioClip::Load("sound.click");
}

GameObject* BuildHelpButton(GameObject* screen) {
  GameObject* help = screen->CreateChild("HelpButton");
  // Bottom right, clear of the main buttons in the other three corners.
  help->transform.anchorMin = help->transform.anchorMax = {1.0f, 0.0f};
  help->transform.anchoredPosition = {-110.0f, 110.0f};
  help->transform.sizeDelta = {140.0f, 140.0f};
  Image* picture = AddImage(help, "button.background");
  help->AddComponent<Button>()->targetGraphic = picture;
  AddText(Stretched(help, "Text"), "?", 80, TextAnchor::MiddleCenter, WHITE)->bold = true;
  help->AddComponent<HelpButton>()->message = AssetText("Texts/Help");
  return help;
}
