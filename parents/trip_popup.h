#pragma once
// Ready for a trip: how many videos are not on the device yet, "Download all" with its one
// progress line and bar, a stop button, and the free space. Opened from the settings popup,
// so it is behind the parental gate too. Created with the persistent canvas; the last one
// created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

#include <string>

class Text;

class TripPopup : public SlidePopup {
 public:
  static inline AppInstance<TripPopup> Instance;

  Text* missingText = nullptr;
  Text* progressText = nullptr;
  Text* freeText = nullptr;
  // Filled from the left as the bytes arrive.
  Image* bar = nullptr;
  GameObject* downloadButton = nullptr;
  GameObject* stopButton = nullptr;

  void Open() override;
  void Refresh();

  static inline const std::string HEADLINE = "Ready for a trip";

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
