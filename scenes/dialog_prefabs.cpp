/*
 * Builds the two message boxes of the app, the dialog with its buttons and the scrolling-free info
 * box, and registers them with the box creator. Both start from BuildBoxFrame, which returns
 * pointers to the shared parts, and Wire copies those pointers into the box component. The creator
 * gets the two build functions and a table of headline and picture for each dialog type.
 */
#include "scenes/popup_prefabs.h"

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "scenes/popup_builders.h"
#include "scenes/ui_prefabs.h"
#include "ui/dialog_box.h"
#include "ui/dialog_box_creator.h"
#include "ui/info_box.h"

#include <memory>
#include <vector>

using namespace PopupBuilders;

namespace {

// Info and Settings share one picture; the other types have their own.
std::vector<DialogBoxTemplate> DialogTemplates() {
  return {
      {DialogBoxType::Info, "Info", Assets::Sprite("dialog.info")},
      {DialogBoxType::Settings, "Settings", Assets::Sprite("dialog.info")},
      {DialogBoxType::ParentalControls, "Grown-ups", Assets::Sprite("dialog.parental")},
      {DialogBoxType::Feedback, "Feedback", Assets::Sprite("dialog.feedback")},
      {DialogBoxType::Update, "Update", Assets::Sprite("dialog.update")},
      {DialogBoxType::Warning, "Warning", Assets::Sprite("dialog.warning")},
  };
}

// Plain pointers into the object tree under the root: they own nothing and are valid only as long
// as that root lives.
struct BoxParts {
  Image* backdrop = nullptr;
  GameObject* box = nullptr;
  Text* headline = nullptr;
  Text* message = nullptr;
  Image* image = nullptr;
};

// What a dialog and an info box share: a backdrop, the box, headline, picture and message.
BoxParts BuildBoxFrame(GameObject* root, Vector2 size) {
  BoxParts parts;
  parts.backdrop = AddBackdrop(root);
  parts.box = Placed(root, "Box", {0.0f, 0.0f}, size);
  AddImage(parts.box, "popup.dialog");
  // Positions follow from the box size. For the 1400 by 800 dialog the headline sits at y = 320
  // and is 1200 wide.
  GameObject* headline =
      Placed(parts.box, "Headline", {0.0f, size.y / 2.0f - 80.0f}, {size.x - 200.0f, 90.0f});
  parts.headline = AddText(headline, "", 58, TextAnchor::MiddleCenter);
  parts.headline->bold = true;
  // Picture and message share the width: in a 1400 wide box the picture is centred on x = -400 and
  // the message is 760 wide, to the right of it.
  GameObject* picture =
      Placed(parts.box, "Picture", {-size.x / 2.0f + 300.0f, 20.0f}, {450.0f, 450.0f});
  parts.image = AddImage(picture, "app.icon", WHITE, false);
  // Pictures of any shape fit the square without being stretched.
  parts.image->preserveAspect = true;
  GameObject* message = Placed(parts.box, "Message", {220.0f, 20.0f}, {size.x - 640.0f, 420.0f});
  parts.message = AddText(message, "", 40, TextAnchor::MiddleLeft);
  return parts;
}

// Points a dialog's or an info box's fields at the parts of its frame.
template <typename Box>
void Wire(Box* box, const BoxParts& parts) {
  // A template because the two box types are filled through the same field names; renaming one of
  // these fields in either type breaks the build here.
  box->m_background = parts.backdrop;
  box->messageBody = parts.message;
  box->headlineText = parts.headline;
  box->image = parts.image;
  box->headlineObj = parts.headline->gameObject();
  box->imageObj = parts.image->gameObject();
}

}  // namespace

std::unique_ptr<GameObject> BuildDialogBoxModel() {
  auto root = GameObject::Create("DialogBox");
  root->transform.Stretch();
  BoxParts parts = BuildBoxFrame(root.get(), {1400.0f, 800.0f});
  float y = -300.0f;
  Button* b1 = AddLabelledButton(parts.box, "Button1", "Yes", {-230.0f, y}, {380.0f, 130.0f});
  Button* b2 = AddLabelledButton(parts.box, "Button2", "No", {230.0f, y}, {380.0f, 130.0f},
                                 "button.background_alt");
  // Placed at the same height and between the other two, where it overlaps them, so it is meant to
  // be shown in their place and not beside them.
  Button* solo = AddLabelledButton(parts.box, "Button1_Solo", "OK", {0.0f, y}, {420.0f, 130.0f});
  Button* close = AddLabelledButton(parts.box, "CloseBtn", "", {640.0f, 340.0f}, {120.0f, 120.0f},
                                    "button.close");
  // All four start hidden, so a dialog shows only the buttons that are switched on for it
  // afterwards.
  for (Button* b : {b1, b2, solo, close}) b->gameObject()->SetActive(false);
  auto* box = root->AddComponent<DialogBox>();
  Wire(box, parts);
  box->Button1 = b1;
  box->Button2 = b2;
  box->Button1_Solo = solo;
  box->CloseBtn = close;
  return root;
}

std::unique_ptr<GameObject> BuildInfoBoxModel() {
  auto root = GameObject::Create("InfoBox");
  root->transform.Stretch();
  BoxParts parts = BuildBoxFrame(root.get(), {1500.0f, 900.0f});
  // Hidden but still wired below, so the box's image fields are not null.
  parts.image->gameObject()->SetActive(false);
  // With no picture beside it, the text moves to the middle and takes 1300 of the box's 1500
  // width, in smaller type and from the top left, to suit longer texts.
  parts.message->transform().anchoredPosition = {0.0f, 0.0f};
  parts.message->transform().sizeDelta = {1300.0f, 560.0f};
  parts.message->fontSize = 38;
  parts.message->alignment = TextAnchor::UpperLeft;
  auto* box = root->AddComponent<InfoBox>();
  Wire(box, parts);
  // The listeners hold a weak reference, so a click that comes after the box is gone does nothing.
  WeakRef<InfoBox> self(box);
  // One closing action serves both the OK button and the corner button.
  auto close = [self] {
    if (InfoBox* b = self.Get()) b->Close(false);
  };
  AddLabelledButton(parts.box, "OkBtn", "OK", {0.0f, -350.0f}, {420.0f, 120.0f})
      ->onClick.AddListener(close);
  AddLabelledButton(parts.box, "CloseBtn", "", {690.0f, 390.0f}, {120.0f, 120.0f}, "button.close")
      ->onClick.AddListener(close);
  return root;
}

void BuildDialogFactory(GameObject* canvas, GameObject* dialogs) {
  auto* creator = canvas->AddComponent<DialogBoxCreator>();
  creator->panel = dialogs;
  // The builders are stored uncalled; each call returns a fresh, separately owned box.
  creator->dialogBoxModel = BuildDialogBoxModel;
  creator->infoBoxModel = BuildInfoBoxModel;
  creator->dialogBoxTemplates = DialogTemplates();
}
