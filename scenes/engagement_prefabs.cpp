/*
 * Builds the rating panel and the feedback panel under the given parent. Each builder makes a
 * frame, fills it with text and controls, attaches the panel component and then ties the buttons
 * to that component's methods through Bind. What a tap leads to is decided in the panel classes;
 * the code here settles layout, wording and wiring.
 */
#include "scenes/engagement_prefabs.h"

#include "engagement/mail_us_panel.h"
#include "engagement/rate_us_panel.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "scenes/popup_builders.h"

namespace {

using PopupBuilders::AddLabelledButton;
using PopupBuilders::AddText;
using PopupBuilders::Attach;

// Runs `action` on the popup while it is alive.
template <typename Popup>
void Bind(Button* button, Popup* popup, void (Popup::*action)()) {
  // The button may outlive the popup component, so the listener keeps a weak reference and checks
  // it on each click.
  WeakRef<Popup> self(popup);
  // The method pointer is captured by value, because `action` is a parameter that ends with this
  // call.
  button->onClick.AddListener([self, action] {
    if (Popup* p = self.Get()) (p->*action)();
  });
}

void BuildRateUsPanel(GameObject* popups) {
  PopupBuilders::Frame frame = PopupBuilders::BuildFrame(popups, "RateUsPanel", {1300.0f, 820.0f});
  AddText(frame.panel, "Headline", {0.0f, 310.0f}, {1100.0f, 100.0f}, "Rate us", 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  GameObject* picture = frame.panel->CreateChild("Picture");
  picture->transform.anchoredPosition = {0.0f, 110.0f};
  picture->transform.sizeDelta = {260.0f, 260.0f};
  auto* icon = picture->AddComponent<Image>();
  icon->sprite = Assets::Sprite("app.icon");
  icon->preserveAspect = true;
  // The icon is only decoration and must not take taps.
  icon->raycastTarget = false;
  AddText(frame.panel, "Message", {0.0f, -100.0f}, {1100.0f, 140.0f},
          "Enjoying the rhymes? A rating in the store helps other families find them.", 40,
          TextAnchor::MiddleCenter);
  // Attached before the buttons are made, since Bind needs the component to call.
  auto* panel = Attach<RateUsPanel>(frame);
  // Three buttons of width 370 stand 400 apart, at -400, 0 and 400, which leaves 30 between
  // neighbours.
  Bind(AddLabelledButton(frame.panel, "RateButton", "Rate now", {-400.0f, -290.0f},
                         {370.0f, 130.0f}),
       panel, &RateUsPanel::OnRateUs);
  Bind(AddLabelledButton(frame.panel, "LaterButton", "Later", {0.0f, -290.0f}, {370.0f, 130.0f},
                         "button.background_alt"),
       panel, &RateUsPanel::OnLater);
  Bind(AddLabelledButton(frame.panel, "DeclineButton", "No thanks", {400.0f, -290.0f},
                         {370.0f, 130.0f}, "button.background_alt"),
       panel, &RateUsPanel::OnDecline);
}

void BuildMailUsPanel(GameObject* popups) {
  PopupBuilders::Frame frame = PopupBuilders::BuildFrame(popups, "MailUsPanel", {1400.0f, 820.0f});
  AddText(frame.panel, "Headline", {0.0f, 310.0f}, {1200.0f, 100.0f}, "Help us improve", 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddText(frame.panel, "Hint", {0.0f, 200.0f}, {1200.0f, 100.0f},
          "Tell us what we could do better. Your mail app opens with your message.", 36,
          TextAnchor::MiddleCenter);

  GameObject* box = frame.panel->CreateChild("MailField");
  // Room for a few lines: the text wraps inside the field.
  box->transform.anchoredPosition = {0.0f, -5.0f};
  // The text areas inside are 1100 by 230, so they keep 30 free at each side and 15 above and
  // below.
  box->transform.sizeDelta = {1160.0f, 260.0f};
  auto* background = box->AddComponent<Image>();
  background->color = {1.0f, 1.0f, 1.0f, 1.0f};
  // The hint has the same rectangle, size and alignment as the typed text, so typing begins
  // exactly where the hint stood.
  Text* placeholder = AddText(box, "Placeholder", {0.0f, 0.0f}, {1100.0f, 230.0f},
                              "Type your message here", 36, TextAnchor::UpperLeft);
  // A muted tone sets the hint apart from real input.
  placeholder->color = {0.55f, 0.5f, 0.62f, 1.0f};
  Text* typed =
      AddText(box, "Text", {0.0f, 0.0f}, {1100.0f, 230.0f}, "", 36, TextAnchor::UpperLeft);
  auto* field = box->AddComponent<InputField>();
  // The field works on the two texts made above, so they have to exist first.
  field->textComponent = typed;
  field->placeholder = placeholder;
  // What the field shows; the mail app takes a longer text once it opens.
  field->characterLimit = 280;

  auto* panel = Attach<MailUsPanel>(frame);
  // The panel is given the field directly, so that sending can reach what was typed.
  panel->field = field;
  Bind(AddLabelledButton(frame.panel, "SendButton", "Send", {-230.0f, -270.0f}, {380.0f, 130.0f}),
       panel, &MailUsPanel::OnSendMail);
  // Two buttons of width 380 at -230 and 230 leave a gap of 80 between them.
  Bind(AddLabelledButton(frame.panel, "LaterButton", "Later", {230.0f, -270.0f}, {380.0f, 130.0f},
                         "button.background_alt"),
       panel, &MailUsPanel::OnLater);
}

}  // namespace

// Both panels become children of the same parent, the rating panel first.
void BuildEngagementPanels(GameObject* popups) {
  BuildRateUsPanel(popups);
  BuildMailUsPanel(popups);
}
