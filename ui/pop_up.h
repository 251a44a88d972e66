#pragma once
// The toast: one short message at a time from a queue shared by every caller. A text that is
// already waiting is not queued again. Each message shows for as long as the "PopIn" clip of
// the toast's animator plays. Main thread only.

#include "engine/anim/animator.h"
#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <deque>
#include <string>

class PopUp : public Component {
 public:
  Animator* anim = nullptr;
  Text* message = nullptr;
  Image* background = nullptr;

  static void PopIn(const std::string& text);
  // The messages waiting, oldest first.
  static const std::deque<std::string>& Waiting() { return messages; }

  // Canvas units from the bottom edge to the toast's centre, or from the top edge while a
  // popup is open.
  static constexpr float BOTTOM_MARGIN = 170.0f;
  static constexpr float TOP_MARGIN = 75.0f;

 protected:
  void Start() override;
  void FixedUpdate() override;
  // Puts the toast where it covers no popup's buttons.
  void Place();
  // Draws the toast or leaves it out of the picture.
  void Show(bool shown);

 private:
  static inline AppLocal<std::deque<std::string>> messages;
  // A message was shown in frame `shownFrame_` and its animation has not been seen yet.
  bool starting_ = false;
  uint64_t shownFrame_ = 0;
};
