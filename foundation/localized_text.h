#pragma once
// Keeps a label in the current language: the label's text comes from `source` (by default the
// catalogue's word for `english`), set when the label is enabled and again each time the
// language changes. A label that other code has since given a text of its own (a dialog's
// button for this question) is left to that code. Main thread only.

#include "engine/core/object.h"

#include <functional>
#include <string>

class Text;

class LocalizedText : public Component {
 public:
  Text* target = nullptr;
  std::string english;
  // The text to show, in the current language; empty: Texts::Tr(english).
  std::function<std::string()> source;

  // Sets the label unless its text has been changed by someone else since it was last set.
  void Apply();
  // Takes the label over again (after `english` or `source` changed) and sets it.
  void Reset();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnLanguageChanged();

  std::string applied_;
  bool subscribed_ = false;
};

// Puts `text` on `label` in the current language and keeps it so.
void Localize(Text* label, const std::string& english);
// The same with a text made by `source` (a pattern filled in, a long text of the assets).
void Localize(Text* label, std::function<std::string()> source);
