#pragma once
// A modal question made from the model object: a message, one or two option buttons, an
// optional close button, and a headline and picture by type. It grows in from scale 0, and
// destroys itself 0.2 s after it begins to close. Pressing a button starts the close, then
// answers the caller's callback; once a box has begun to close its buttons answer nothing
// more (a second tap, or a tap after the back key closed it). Main thread only.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/dialog_types.h"
#include "ui/slide_popup.h"

class DialogBox : public SlidePopup {
 public:
  Button* Button1 = nullptr;
  Button* Button1_Solo = nullptr;
  Button* Button2 = nullptr;
  Button* CloseBtn = nullptr;
  Text* messageBody = nullptr;
  Text* headlineText = nullptr;
  DialogCallback clickType;
  Image* image = nullptr;
  GameObject* headlineObj = nullptr;
  GameObject* imageObj = nullptr;
  float maxHeight = 450.0f;

  // Activates `btn`, labels it unless `text` is empty, and makes it answer `type`.
  void SetUpButton(Button* btn, ButtonClickType type, const std::string& text);
  // An "OK" that only closes the box.
  void SetUpCloseOnlyButton(Button* btn, const std::string& text);
  void SetUpTemplate(const DialogBoxTemplate* dialogTemplate);
  void SetUpInfoDialogBox(const std::string& body, const std::string& Headline);
  void FitImage(const Sprite& sprite);
  void Close(bool removeAll = false) override;

  bool IsClosing() const { return closing_; }

 protected:
  void Awake() override {}
  Routine PopupOpen() override;
  Routine RunPopupDestroy() override;

 private:
  void Answer(ButtonClickType type);
  bool closing_ = false;
};

// Sets the picture of `image` and fits its rectangle to `maxHeight` with the sprite's aspect.
void FitImageTo(Image* image, const Sprite& sprite, float maxHeight);
