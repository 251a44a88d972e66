#pragma once
// The help button (a fixed text in an info box) and the FAQ and love panels, whose content is
// laid out in the scene and which the option tray opens.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "ui/slide_popup.h"

#include <string>

// A plain component (no click sound): a press of its Button shows `message`.
class HelpButton : public Component {
 public:
  std::string message;
  void OnClickHandle();

 protected:
  void Awake() override;
};

class FAQPanel : public SlidePopup {
 public:
  static inline AppInstance<FAQPanel> Instance;

 protected:
  void Awake() override {
    SlidePopup::Awake();
    Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

class LovePanel : public SlidePopup {
 public:
  static inline AppInstance<LovePanel> Instance;

 protected:
  void Awake() override {
    SlidePopup::Awake();
    Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
