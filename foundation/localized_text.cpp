/*
 * Sets a label's text and remembers it in `applied_`, so that a later Apply can tell whether other
 * code has replaced it. Enabling subscribes to language changes and applies the text; disabling or
 * destruction unsubscribes. Localize finds or adds the component, sets where its text comes from
 * and calls Reset.
 */
#include "foundation/localized_text.h"

#include "engine/ui/text.h"
#include "foundation/texts.h"

void LocalizedText::Apply() {
  if (target == nullptr) return;
  // Changed by other code since: theirs to keep up to date.
  if (!applied_.empty() && target->text != applied_) return;
  std::string text = source ? source() : Texts::Tr(english);
  target->text = text;
  applied_ = std::move(text);
}

void LocalizedText::Reset() {
  // An empty `applied_` switches off the ownership check in Apply, so the label is overwritten
  // whatever it shows.
  applied_.clear();
  Apply();
}

void LocalizedText::OnEnable() {
  if (!subscribed_) {
    Texts::Changed().Subscribe(this, &LocalizedText::OnLanguageChanged);
    subscribed_ = true;
  }
  Apply();
}

void LocalizedText::OnDisable() {
  if (subscribed_) {
    Texts::Changed().Unsubscribe(this, &LocalizedText::OnLanguageChanged);
    subscribed_ = false;
  }
}

void LocalizedText::OnDestroy() {
  OnDisable();
}

void LocalizedText::OnLanguageChanged() {
  Apply();
}

namespace {

LocalizedText* Attach(Text* label) {
  auto* localized = label->gameObject()->GetComponent<LocalizedText>();
  if (localized == nullptr) localized = label->gameObject()->AddComponent<LocalizedText>();
  localized->target = label;
  return localized;
}

}  // namespace

void Localize(Text* label, const std::string& english) {
  if (label == nullptr) return;
  LocalizedText* localized = Attach(label);
  localized->english = english;
  // Apply prefers `source`, so one left by an earlier Localize would hide the new `english`.
  localized->source = nullptr;
  localized->Reset();
}

void Localize(Text* label, std::function<std::string()> source) {
  if (label == nullptr) return;
  LocalizedText* localized = Attach(label);
  localized->source = std::move(source);
  localized->Reset();
}
