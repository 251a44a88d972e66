/*
 * Fills in a dialog box, wires its buttons and runs its opening and closing. A press on an option
 * or close button goes through Answer, which records it, starts the close and then calls the
 * caller's callback; the close-only button skips the callback. Both paths check `closing_`, which
 * Close sets, so one box gives at most one answer.
 */
#include "ui/dialog_box.h"

#include "audio/other_audio_sources.h"
#include "engine/run/trace.h"
#include "foundation/texts.h"

// The height becomes maxHeight and the width follows: a 300 x 150 sprite with maxHeight 450 gives
// 900 x 450. Small sprites are enlarged, and the width has no limit. A sprite without height is
// still set, but the size stays as it was, which avoids dividing by zero.
void FitImageTo(Image* image, const Sprite& sprite, float maxHeight) {
  if (!image) return;
  image->sprite = sprite;
  float w = sprite.rect.width;
  float h = sprite.rect.height;
  if (h <= 0.0f) return;
  image->transform().SetSize({w / h * maxHeight, maxHeight});
}

// An empty `text` keeps the label the model came with. The listener holds only a weak reference,
// so a click that comes after the box is gone does nothing.
void DialogBox::SetUpButton(Button* btn, ButtonClickType type, const std::string& text) {
  if (!btn) return;
  btn->gameObject()->SetActive(true);
  if (!text.empty()) {
    if (Text* label = btn->gameObject()->GetComponentInChildren<Text>(true))
      label->text = Texts::Tr(text);
  }
  WeakRef<DialogBox> self(this);
  btn->onClick.AddListener([self, type] {
    if (DialogBox* box = self.Get()) box->Answer(type);
  });
}

void DialogBox::SetUpCloseOnlyButton(Button* btn, const std::string& text) {
  if (!btn) return;
  btn->gameObject()->SetActive(true);
  if (Text* label = btn->gameObject()->GetComponentInChildren<Text>(true))
    label->text = Texts::Tr(text);
  WeakRef<DialogBox> self(this);
  btn->onClick.AddListener([self] {
    DialogBox* box = self.Get();
    if (!box || box->closing_) return;
    // The trace says "OK" whatever label `text` gave the button.
    Trace::Emit("dialog_answered",
                {{"text", box->messageBody ? box->messageBody->text : ""}, {"button", "OK"}});
    box->Close(false);
  });
}

void DialogBox::Answer(ButtonClickType type) {
  if (closing_) return;
  if (type != ButtonClickType::CLOSE && OtherAudioSources::Instance) {
    OtherAudioSources::Instance->PlayAudio(OtherAudioSources::Instance->button);
  }
  Trace::Emit("dialog_answered",
              {{"text", messageBody ? messageBody->text : ""}, {"button", ToString(type)}});
  Close(false);
  // The box is closing already; the answer may open a new one at once.
  if (clickType) {
    // Calls a copy, so the callable stays alive even if the answer replaces `clickType` or
    // destroys this box.
    DialogCallback callback = clickType;
    callback(type);
  }
}

void DialogBox::Close(bool removeAll) {
  // Set before the base class runs, so that buttons are already dead during anything it does.
  closing_ = true;
  SlidePopup::Close(removeAll);
}

// Without a template the model's own headline and picture stay. With one, an empty title or a
// missing picture hides that part.
void DialogBox::SetUpTemplate(const DialogBoxTemplate* dialogTemplate) {
  if (!dialogTemplate) return;
  if (dialogTemplate->title.empty()) {
    if (headlineObj) headlineObj->SetActive(false);
  } else if (headlineText) {
    headlineText->text = Texts::Tr(dialogTemplate->title);
  }
  if (dialogTemplate->image) {
    FitImage(dialogTemplate->image);
  } else if (imageObj) {
    imageObj->SetActive(false);
  }
}

void DialogBox::SetUpInfoDialogBox(const std::string& body, const std::string& Headline) {
  if (messageBody) messageBody->text = Texts::Tr(body);
  if (headlineText) headlineText->text = Texts::Tr(Headline);
}

void DialogBox::FitImage(const Sprite& sprite) {
  FitImageTo(image, sprite, maxHeight);
}

Routine DialogBox::PopupOpen() {
  if (OtherAudioSources::Instance)
    OtherAudioSources::Instance->PlayAudio(OtherAudioSources::Instance->plop);
  // The creator left the box at zero scale, so it stays invisible during this wait.
  co_await WaitForSeconds(OPEN_DELAY);
  transform().localScale = {1.0f, 1.0f, 1.0f};
  SetOffsets(transform(), {0.0f, 0.0f});
  if (m_background) m_background->SetEnabled(true);
  FadeBackdropIn();
}

Routine DialogBox::RunPopupDestroy() {
  // Shares OPEN_DELAY with the opening, so changing that constant alters both waits.
  co_await WaitForSeconds(OPEN_DELAY);
  Destroy(gameObject());
}
