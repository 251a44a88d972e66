/*
 * Builds the FAQ and love panels from one template, which fills a frame with a headline, a body
 * and a close button and attaches the requested panel type. Click handlers hold weak references,
 * so they can run after their panel is gone. The love panel's extra button goes through the gate
 * before it closes the panel and raises the rating event.
 */
#include "scenes/popup_prefabs.h"

#include "audio/other_audio_sources.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/main_button.h"
#include "scenes/popup_builders.h"

#include <string>

using namespace PopupBuilders;

namespace {

// A text panel with a headline, a body and a close button.
template <typename Panel>
Panel* BuildTextPanel(GameObject* parent, const std::string& name, const std::string& title,
                      const std::string& body) {
  Frame parts = BuildFrame(parent, name, {1500.0f, 960.0f});
  AddText(Placed(parts.panel, "Headline", {0.0f, 385.0f}, {1200.0f, 100.0f}), title, 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddText(Placed(parts.panel, "Body", {0.0f, -55.0f}, {1300.0f, 740.0f}), body, 32,
          TextAnchor::UpperLeft);
  // The panel type must offer Close(bool), which the close handler below calls.
  auto* popup = Attach<Panel>(parts);
  Button* close = AddLabelledButton(parts.panel, "CloseBtn", "", {690.0f, 420.0f}, {120.0f, 120.0f},
                                    "button.close");
  WeakRef<Panel> self(popup);
  close->onClick.AddListener([self] {
    if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
    if (Panel* p = self.Get()) p->Close(false);
  });
  return popup;
}

}  // namespace

void BuildTextPanels(GameObject* popups) {
  BuildTextPanel<FAQPanel>(popups, "FAQPanel", "Questions from parents", AssetText("Texts/FAQ"));
  auto* love =
      BuildTextPanel<LovePanel>(popups, "LovePanel", "Made with love", AssetText("Texts/Love"));
  // The panel asks for a rating: its button leads there, through the gate (rating leaves the
  // app for the store).
  Button* rate = AddLabelledButton(love->animator->gameObject(), "LoveRateButton", "Rate us",
                                   {0.0f, -390.0f}, {420.0f, 120.0f});
  WeakRef<LovePanel> self(love);
  rate->onClick.AddListener([self] {
    if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
    ButtonAnimatorHandler::OpenGate([self](bool completed) {
      // Leaving the gate without completing it changes nothing: the panel stays open and no rating
      // is asked for.
      if (!completed) return;
      // The panel may have gone while the gate was open, so it is looked up again; the event is
      // raised either way.
      if (LovePanel* p = self.Get()) p->Close(false);
      MainButton::ratingWanted->Invoke();
    });
  });
}
