/*
 * Makes picture buttons and gives objects the animator for entering and leaving. The animators
 * share one controller, built on first use and constant from then on. Nothing here links a picture
 * button to an animator; callers combine the two.
 */
#include "scenes/ui_builders.h"

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace UiBuilders {

Button* PictureButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vector2 anchor, Vector2 position, Vector2 size,
                      std::function<void()> onClick) {
  GameObject* object = parent->CreateChild(name);
  // Both anchors are the same point, so the size given is the button's own and does not stretch
  // with the parent.
  object->transform.anchorMin = anchor;
  object->transform.anchorMax = anchor;
  object->transform.anchoredPosition = position;
  object->transform.sizeDelta = size;
  auto* image = object->AddComponent<Image>();
  image->sprite = Assets::Sprite(sprite);
  image->preserveAspect = true;
  auto* button = object->AddComponent<Button>();
  button->targetGraphic = image;
  // An empty onClick adds no listener; the caller can still add one to the returned button.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

std::shared_ptr<const AnimatorController> EnterExitController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto built = std::make_shared<AnimatorController>();
    built->AddEmptyState("Idle");
    AnimationClip enter("Enter");
    // Pops from 0.3 past full size to 1.1, then settles at 1.0 after 0.3 s.
    enter.AddScale("", {{0.0f, {0.3f, 0.3f}}, {0.2f, {1.1f, 1.1f}}, {0.3f, {1.0f, 1.0f}}},
                   Ease::EaseOut);
    built->AddState("Enter", std::move(enter));
    AnimationClip exit("Exit");
    exit.AddScale("", {{0.0f, {1.0f, 1.0f}}, {0.2f, {0.0f, 0.0f}}}, Ease::EaseIn);
    built->AddState("Exit", std::move(exit));
    // No transitions are added, so a button rests in "Idle" until a state is played on it.
    built->SetDefaultState("Idle");
    return std::shared_ptr<const AnimatorController>(std::move(built));
  }();
  return controller;
}

Animator* AddEnterExitAnimator(GameObject* object) {
  auto* animator = object->AddComponent<Animator>();
  animator->SetController(EnterExitController());
  return animator;
}

}  // namespace UiBuilders
