#pragma once
// Stars where a child taps the background, with a sparkle sound; a softer click on plain
// buttons (not video buttons, which make their own); a magic sound on tappable decorations.
// These sounds come from the component's own source and ignore the sounds setting. Main
// thread only.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"

#include <memory>
#include <vector>

class SparkeEffects : public Component {
 public:
  Prefab starTemplate;
  std::vector<RectTransform*> panels;
  PointerEventData pointerData;
  std::vector<RaycastResult> hits;
  AudioSource* audioSource = nullptr;
  std::shared_ptr<AudioClip> sparkleClick;
  std::shared_ptr<AudioClip> buttonClick;

  // Where stars go (the canvas root the panels are on); the scene root when null.
  GameObject* starParent = nullptr;

  static constexpr float STAR_Z = 10.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowStar(Vector2 canvasPoint);
};

// On each star copy: a star that has finished and switched itself off is removed.
class Sparkle : public Component {
 protected:
  void OnDisable() override;
};

// On tappable decorations.
class SparkleRect : public Component, public IPointerDownHandler {
 public:
  void OnPointerDown(const PointerEventData& data) override;
};
