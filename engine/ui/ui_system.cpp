#include "engine/ui/ui_system.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <limits>

namespace {

// Owned by the engine's frame steps: when the engine goes, so does the UI state.
std::weak_ptr<UISystem> instance;

}  // namespace

UISystem* UISystem::Peek() {
  return instance.lock().get();
}

UISystem* UISystem::Get() {
  if (auto existing = instance.lock()) return existing.get();
  if (!Engine::Exists()) {
    Debug::LogWarning("the UI needs a running engine");
    return nullptr;
  }
  auto created = std::make_shared<UISystem>();
  instance = created;
  Engine::Get().SetUIInputStep([created] { created->RunInputStep(); });
  Engine::Get().SetAnimationStep([created] { created->RunAnimationStep(); });
  return created.get();
}

void UISystem::AddAnimator(Animator* animator) {
  animators_.emplace_back(animator);
}

void UISystem::RemoveAnimator(Animator* animator) {
  std::erase_if(animators_, [animator](const WeakRef<Animator>& a) { return a.Get() == animator; });
}

void UISystem::AddFade(Graphic* graphic) {
  for (const auto& g : fades_) {
    if (g.Get() == graphic) return;
  }
  fades_.emplace_back(graphic);
}

void UISystem::RunInputStep() {
  input.downThisFrame.clear();
  input.upThisFrame.clear();
  input.pointerDownThisFrame = false;
  input.pointerUpThisFrame = false;
  // Handlers may push more input (a script); that waits for the next frame.
  auto queue = std::move(input.queue);
  input.queue.clear();
  // What input sets off (a press's feedback, a panel that polls for a change) is given frames
  // for a moment after it, and for as long as a pointer is held.
  if (!queue.empty()) lastInput_ = Time::unscaledTime();
  if (input.pointerHeld || Time::unscaledTime() - lastInput_ < INPUT_SETTLE_SECONDS)
    Engine::Get().RequestFrameIn(0.0);
  for (const InputEvent& e : queue) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        if (e.pointerId == 0) {
          input.pointerDownThisFrame = true;
          input.pointerHeld = true;
          input.pointerPosition = e.position;
        }
        events.PointerDown(e.pointerId, e.position);
        break;
      case InputEvent::Kind::PointerMove:
        if (e.pointerId == 0) input.pointerPosition = e.position;
        events.PointerMove(e.pointerId, e.position);
        break;
      case InputEvent::Kind::PointerUp:
        if (e.pointerId == 0) {
          input.pointerUpThisFrame = true;
          input.pointerHeld = false;
          input.pointerPosition = e.position;
        }
        events.PointerUp(e.pointerId, e.position);
        break;
      case InputEvent::Kind::Text:
        events.TextInput(e.text);
        break;
      case InputEvent::Kind::KeyDown:
        if (!e.repeat && !input.held.count(e.key)) {
          input.held.insert(e.key);
          input.downThisFrame.insert(e.key);
          if (e.key == KeyCode::Escape) backKey.Invoke();
        }
        events.KeyDown(e.key);
        break;
      case InputEvent::Kind::KeyUp:
        if (input.held.erase(e.key)) input.upThisFrame.insert(e.key);
        break;
      case InputEvent::Kind::Pause:
        Engine::Get().SetApplicationPaused(true);
        break;
      case InputEvent::Kind::Resume:
        Engine::Get().SetApplicationPaused(false);
        break;
      case InputEvent::Kind::CloseAsked:
        // With nobody to ask, the close button closes.
        if (closeAsked.Empty()) {
          Engine::Get().Quit();
        } else {
          closeAsked.Invoke();
        }
        break;
      case InputEvent::Kind::Quit:
        Engine::Get().Quit();
        break;
    }
  }
}

void UISystem::RunAnimationStep() {
  // Animators added or removed by an event callback take effect next frame.
  std::erase_if(animators_, [](const WeakRef<Animator>& a) { return !a; });
  auto animators = animators_;
  for (const auto& ref : animators) {
    Animator* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    double dt = a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                    : Time::deltaTime();
    a->Step(static_cast<float>(dt));
  }
  auto fades = fades_;
  for (const auto& ref : fades) {
    if (Graphic* g = ref.Get()) g->StepFade();
  }
  std::erase_if(fades_, [](const WeakRef<Graphic>& g) { return !g || !g->IsFading(); });
  // The next frame comes when the soonest animator's next step is due.
  double due = fades_.empty() ? std::numeric_limits<double>::infinity() : 0.0;
  for (const auto& ref : animators_) {
    Animator* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    // One that cannot be seen steps in the frames that run anyway, and wakes none.
    // Nor does one behind a modal's backdrop (a child looks at the popup).
    if (const Canvas* canvas = Canvas::Of(a->gameObject());
        canvas && (canvas->IsCovered() || canvas->IsBehindBackdrop(a->gameObject())))
      continue;
    double seconds = a->SecondsToNextStep();
    if (a->updateMode == Animator::UpdateMode::Normal && seconds > 0.0)
      seconds = Time::timeScale() > 0.0 ? seconds / Time::timeScale()
                                        : std::numeric_limits<double>::infinity();
    due = std::min(due, seconds);
  }
  if (due < std::numeric_limits<double>::infinity()) Engine::Get().RequestFrameIn(due);
}
