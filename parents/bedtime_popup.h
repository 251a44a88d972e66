#pragma once
// Bedtime's settings: a switch, and the span's start and end, each moved in steps of
// Bedtime::STEP_MINUTES. Opened from the settings popup, so it is behind the parental gate
// too. Created with the persistent canvas; the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

#include <cstdint>
#include <string>

class SpriteSwitch;
class Text;

class BedtimePopup : public SlidePopup {
 public:
  static inline AppInstance<BedtimePopup> Instance;

  SpriteSwitch* onSwitch = nullptr;
  // "No videos from 20:00 to 07:00", or that videos play at any time.
  Text* spanText = nullptr;
  Text* fromText = nullptr;
  Text* toText = nullptr;

  // Opens as every popup, with the stored bedtime shown.
  void Open() override;
  // Moves the start (or the end) by `steps` of Bedtime::STEP_MINUTES, later for positive.
  void MoveFrom(int32_t steps);
  void MoveTo(int32_t steps);
  // Shows the stored bedtime: the switch, both times and the span line.
  void ShowBedtime();

  static inline const std::string HEADLINE = "Bedtime";
  static inline const std::string OFF_TEXT = "Off: videos play at any time";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
