/*
 * Answers each release of the pointer with a sound and, on a listed panel, a star. Update looks
 * only at the first object hit: a panel gets the sparkle sound, a Button the click at half volume
 * unless it sounds its own tap, and other objects nothing.
 */
#include "menus/sparke_effects.h"

#include "audio/other_audio_sources.h"
#include "engine/run/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "foundation/app_random.h"
#include "menus/custom_button.h"

#include <algorithm>

namespace {

bool HasOwnTapSound(const GameObject* object) {
  const CustomButton* button = object->GetComponent<CustomButton>();
  // A plain Button without a CustomButton counts as having no sound of its own.
  return button && button->HasOwnTapSound();
}

}  // namespace

void SparkeEffects::Start() {
  pointerData = PointerEventData{};
}

void SparkeEffects::Update() {
  if (!Input::GetMouseButtonUp(0)) return;
  pointerData.position = Input::mousePosition();
  hits = EventSystem::RaycastAll(pointerData.position);
  if (hits.empty() || !hits.front().gameObject) return;
  GameObject* top = hits.front().gameObject;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  // Compared by address, so the object hit must itself be listed; a child of a panel does not
  // count.
  if (std::find(panels.begin(), panels.end(), &top->transform) != panels.end()) {
    ShowStar(Canvas::ScreenToCanvas(pointerData.position));
    clip = sparkleClick;
  } else if (top->GetComponent<Button>() && !HasOwnTapSound(top)) {
    clip = buttonClick;
    volume = 0.5f;
  } else {
    return;
  }
  if (audioSource && clip) {
    // One source serves both sounds, so the volume is set each time; a button's 0.5 would
    // otherwise dim the next sparkle.
    audioSource->clip = clip;
    audioSource->volume = volume;
    audioSource->Play();
  }
}

void SparkeEffects::ShowStar(Vector2 canvasPoint) {
  if (!starTemplate) return;
  GameObject* star = Instantiate(starTemplate, starParent);
  if (!star) return;
  // Placed in canvas units from the lower-left corner of the star's parent (a full canvas).
  star->transform.anchorMin = star->transform.anchorMax = {0.0f, 0.0f};
  star->transform.anchoredPosition = canvasPoint;
  star->transform.localRotation = AppRandom::Range(0.0f, 360.0f);
  Trace::Emit("star", {{"x", canvasPoint.x}, {"y", canvasPoint.y}});
}

void Sparkle::OnDisable() {
  // Switching a sparkle off ends it for good, so it cannot be enabled again for reuse.
  Destroy(gameObject());
}

void SparkleRect::OnPointerDown(const PointerEventData&) {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayMagicalSound();
}
