/*
 * Builds the press-and-hold gate: a headline, a hint, a hold button and a close button in a popup
 * frame. While the hold flag is true the animator runs a two-second clip that fills the ring, and
 * an event at its end tells ButtonAnimatorCallback that the hold is complete. Letting go sooner
 * returns to Idle before that event is reached. The close button instead passes false to
 * ButtonAnimatorHandler.
 */
#include "scenes/popup_prefabs.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "menus/button_animator_handler.h"
#include "scenes/popup_builders.h"

#include <memory>

using namespace PopupBuilders;

namespace {

// The hold button: "OnHold" runs the "Hold" clip, which fills the ring over two seconds.
std::shared_ptr<const AnimatorController> HoldController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip hold("Hold");
  hold.Add("Fill", AnimatedProperty::FillAmount, AnimationCurve({{0.0f, 0.0f}, {2.0f, 1.0f}}));
  // The empty path means the animated object itself: the button shrinks to 92% within 0.15 seconds
  // and stays so until the hold ends.
  hold.AddScale("", {{0.0f, {1.0f, 1.0f}}, {0.15f, {0.92f, 0.92f}}, {2.0f, {0.92f, 0.92f}}});
  // Idle holds the ring empty, so a released hold shows no fill left over from its last step.
  AnimationClip idle("Idle");
  idle.Add("Fill", AnimatedProperty::FillAmount, AnimationCurve({{0.0f, 0.0f}}));
  controller->AddState("Idle", idle);
  controller->AddState("Hold", hold);
  controller->AddBool(ButtonAnimatorHandler::HOLD_FLAG, false);
  controller->AddTransition("Idle", "Hold").When(ButtonAnimatorHandler::HOLD_FLAG, true);
  controller->AddTransition("Hold", "Idle").When(ButtonAnimatorHandler::HOLD_FLAG, false);
  return controller;
}

}  // namespace

void BuildParentalGate(GameObject* parent) {
  Frame parts = BuildFrame(parent, "ParentalGate", {1100.0f, 760.0f});
  AddText(Placed(parts.panel, "Headline", {0.0f, 290.0f}, {1000.0f, 90.0f}), "Grown-ups only", 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddText(Placed(parts.panel, "Hint", {0.0f, 200.0f}, {1000.0f, 70.0f}),
          "Press and hold the button to continue", 38, TextAnchor::MiddleCenter);

  GameObject* hold = Placed(parts.panel, "HoldButton", {0.0f, -90.0f}, {320.0f, 320.0f});
  AddImage(hold, "gate.hold_button");
  GameObject* fill = Stretched(hold, "Fill");
  Image* ring = AddImage(fill, "gate.fill_ring", WHITE, false);
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::RadialTop;
  ring->fillAmount = 0.0f;
  hold->AddComponent<ButtonAnimator>();
  auto* holdAnim = hold->AddComponent<Animator>();
  holdAnim->SetController(HoldController());
  auto* callback = hold->AddComponent<ButtonAnimatorCallback>();
  // A weak reference, so an event arriving after the component is gone does nothing.
  WeakRef<ButtonAnimatorCallback> callbackRef(callback);
  // Fires at 2.0, where the fill curve in HoldController reaches 1; change the two together, or
  // the gate completes with the ring out of step.
  holdAnim->AddEvent("Hold", 2.0f, [callbackRef] {
    if (ButtonAnimatorCallback* c = callbackRef.Get()) c->OnComplete();
  });

  auto* gate = Attach<ButtonAnimatorHandler>(parts);
  gate->buttonAnim = holdAnim;
  gate->fillImage = ring;
  Button* close = AddLabelledButton(parts.panel, "CloseBtn", "", {490.0f, 320.0f}, {120.0f, 120.0f},
                                    "button.close");
  WeakRef<ButtonAnimatorHandler> gateRef(gate);
  close->onClick.AddListener([gateRef] {
    if (ButtonAnimatorHandler* g = gateRef.Get()) g->Close(false);
  });
}
