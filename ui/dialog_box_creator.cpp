/*
 * Builds dialog and info boxes from their models and opens them. The dialog requests share one
 * path: NewBox copies the model and sets message and callback, the request wires the buttons it
 * needs, and Finish applies the template, records the box and opens it. Info boxes take a
 * separate, shorter path without template or callback. A missing or unsuitable model is logged and
 * yields null, so callers must check the result before using it.
 */
#include "ui/dialog_box_creator.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/texts.h"

namespace {

// Lists the labels of the active buttons for the trace, in the fixed order of the loop. A button
// without a label is listed by its object's name. The result is right only after the buttons have
// been set up, since that is what activates and labels them.
nlohmann::json ShownButtons(const DialogBox& box) {
  nlohmann::json buttons = nlohmann::json::array();
  for (Button* b : {box.Button1, box.Button1_Solo, box.Button2, box.CloseBtn}) {
    if (!b || !b->gameObject()->ActiveSelf()) continue;
    Text* label = b->gameObject()->GetComponentInChildren<Text>(true);
    buttons.push_back(label ? label->text : b->gameObject()->name);
  }
  return buttons;
}

}  // namespace

// The pointer leads into `dialogBoxTemplates`, so it must not be kept across a change to that
// vector.
const DialogBoxTemplate* DialogBoxCreator::GetDialogBoxType(DialogBoxType type) const {
  for (const DialogBoxTemplate& t : dialogBoxTemplates) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

DialogBox* DialogBoxCreator::NewBox(const std::string& body, DialogCallback callback) {
  if (!dialogBoxModel) {
    Debug::LogError("no dialog box model: \"{}\" not shown", body);
    return nullptr;
  }
  GameObject* copy = Instantiate(dialogBoxModel, panel);
  auto* box = copy ? copy->GetComponent<DialogBox>() : nullptr;
  if (!box) {
    Debug::LogError("the dialog box model has no DialogBox: \"{}\" not shown", body);
    // The copy already hangs under `panel`, so it has to be removed or it would stay there without
    // anyone holding it.
    if (copy) Destroy(copy);
    return nullptr;
  }
  if (box->messageBody) box->messageBody->text = Texts::Tr(body);
  // Can be set before the buttons are wired or after, because they read `clickType` only when
  // pressed.
  box->clickType = std::move(callback);
  return box;
}

// The order matters: buttons must be wired before this call, and the text translated, for the
// trace to show what the user sees. The scale is zeroed before Open, as PopupOpen restores it to 1
// after its delay. `box` must not be null.
DialogBox* DialogBoxCreator::Finish(DialogBox* box, DialogBoxType type) {
  box->SetUpTemplate(GetDialogBoxType(type));
  box->transform().localScale = {0.0f, 0.0f, 0.0f};
  Trace::EmitJson("dialog_shown", {{"text", box->messageBody ? box->messageBody->text : ""},
                                   {"type", ToString(type)},
                                   {"buttons", ShownButtons(*box)}});
  box->Open();
  return box;
}

// With "Yes", "No" and showClose false, pressing No calls the callback with OPTION2, and the close
// button is left as the model has it.
DialogBox* DialogBoxCreator::CreateTwoOptions(const std::string& body, const std::string& btn1,
                                              const std::string& btn2, bool showClose,
                                              DialogCallback callback, DialogBoxType type,
                                              bool isSecond) {
  DialogBox* box = NewBox(body, std::move(callback));
  if (!box) return nullptr;
  box->SetUpButton(box->Button1, ButtonClickType::OPTION1, btn1);
  box->SetUpButton(box->Button2, ButtonClickType::OPTION2, btn2);
  // The empty text keeps the model's own label on the close button.
  if (showClose) box->SetUpButton(box->CloseBtn, ButtonClickType::CLOSE, "");
  if (isSecond && box->messageBody) box->messageBody->fontSize = SECOND_FONT_SIZE;
  return Finish(box, type);
}

DialogBox* DialogBoxCreator::CreateOneOption(const std::string& body, const std::string& btn1,
                                             bool showClose, DialogCallback callback,
                                             DialogBoxType type) {
  DialogBox* box = NewBox(body, std::move(callback));
  if (!box) return nullptr;
  // A single option uses its own button object, Button1_Solo; Button1 and Button2 are not touched.
  box->SetUpButton(box->Button1_Solo, ButtonClickType::OPTION1, btn1);
  if (showClose) box->SetUpButton(box->CloseBtn, ButtonClickType::CLOSE, "");
  return Finish(box, type);
}

DialogBox* DialogBoxCreator::CreateNewDialogBox(const std::string& body,
                                                DialogBoxType dialogBoxType) {
  // No callback is needed, since the button wired below closes the box without calling one.
  DialogBox* box = NewBox(body, nullptr);
  if (!box) return nullptr;
  box->SetUpCloseOnlyButton(box->Button1_Solo, "OK");
  return Finish(box, dialogBoxType);
}

InfoBox* DialogBoxCreator::CreateNewInfoBox(const std::string& body, const std::string& headline) {
  if (!infoBoxModel) {
    Debug::LogError("no info box model: \"{}\" not shown", headline);
    return nullptr;
  }
  GameObject* copy = Instantiate(infoBoxModel, panel);
  auto* box = copy ? copy->GetComponent<InfoBox>() : nullptr;
  if (!box) {
    Debug::LogError("the info box model has no InfoBox");
    if (copy) Destroy(copy);
    return nullptr;
  }
  // Translated once into locals, so the trace carries both texts even when the box lacks a text
  // object to show them.
  const std::string shownBody = Texts::Tr(body);
  const std::string shownHeadline = Texts::Tr(headline);
  if (box->messageBody) box->messageBody->text = shownBody;
  if (box->headlineText) box->headlineText->text = shownHeadline;
  box->transform().localScale = {0.0f, 0.0f, 0.0f};
  Trace::EmitJson("dialog_shown", {{"text", shownBody},
                                   {"type", "InfoBox"},
                                   {"headline", shownHeadline},
                                   {"buttons", nlohmann::json::array()}});
  box->ShowBox();
  return box;
}
