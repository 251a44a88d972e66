/*
 * Builds the toast, a background with a message line near the bottom of the canvas, and the small
 * state machine that animates its scale. One trigger starts the showing, and the controller
 * returns to its hidden state by itself.
 */
#include "scenes/popup_prefabs.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "scenes/popup_builders.h"
#include "ui/pop_up.h"

#include <memory>

using namespace PopupBuilders;

namespace {

// The toast's "PopIn": grows in, stays about two seconds, shrinks away.
std::shared_ptr<const AnimatorController> ToastController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip popIn("PopIn");
  // Overshoots to 1.08 at 0.2 s, settles at 0.3 s, holds until 2.2 s (1.9 s at full size) and is
  // gone at 2.5 s.
  popIn.AddScale("",
                 {{0.0f, {0.0f, 0.0f}},
                  {0.2f, {1.08f, 1.08f}},
                  {0.3f, {1.0f, 1.0f}},
                  {2.2f, {1.0f, 1.0f}},
                  {2.5f, {0.0f, 0.0f}}},
                 Ease::EaseOut);
  controller->AddEmptyState("Hidden");
  controller->AddState("PopIn", popIn);
  controller->AddTrigger("PopIn");
  controller->AddAnyStateTransition("PopIn").WhenTrigger("PopIn");
  controller->AddTransition("PopIn", "Hidden").ExitTime(1.0f);
  return controller;
}

}  // namespace

void BuildToast(GameObject* canvas) {
  GameObject* toast = canvas->CreateChild("Toast");
  toast->transform.anchorMin = toast->transform.anchorMax = {0.5f, 0.0f};
  toast->transform.anchoredPosition = {0.0f, 170.0f};
  toast->transform.sizeDelta = {1000.0f, 140.0f};
  // Starts at zero scale, matching the clip's first and last keys, so nothing shows before the
  // first "PopIn".
  toast->transform.localScale = {0.0f, 0.0f, 1.0f};
  AddImage(toast, "toast.background", WHITE, false);
  AddText(Stretched(toast, "Message"), "", 42, TextAnchor::MiddleCenter, WHITE);
  toast->AddComponent<Animator>()->SetController(ToastController());
  toast->AddComponent<PopUp>();
}
