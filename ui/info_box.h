#pragma once
// A notice with a headline and a message and no answer, made from the model object. It
// grows in from scale 0 and destroys itself 0.2 s after it begins to close (its own close
// control, or the back key). Main thread only.

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/slide_popup.h"

class InfoBox : public SlidePopup {
 public:
  Text* messageBody = nullptr;
  Text* headlineText = nullptr;
  Image* image = nullptr;
  GameObject* headlineObj = nullptr;
  GameObject* imageObj = nullptr;
  float maxHeight = 450.0f;

  void ShowBox() { Open(); }

 protected:
  void Awake() override {}
  Routine PopupOpen() override;
  Routine RunPopupDestroy() override;
};
