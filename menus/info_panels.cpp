/*
 * Connects the help button to the Button on its object and shows its text in an info box. Without
 * a dialog box creator a press still sounds, but leaves only a warning.
 */
#include "menus/info_panels.h"

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "ui/dialog_box_creator.h"

void HelpButton::Awake() {
  if (auto* button = GetComponent<Button>()) {
    WeakRef<HelpButton> self(this);
    button->onClick.AddListener([self] {
      if (HelpButton* help = self.Get()) help->OnClickHandle();
    });
  }
}

void HelpButton::OnClickHandle() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (DialogBoxCreator* creator = DialogBoxCreator::Instance) {
    creator->CreateNewInfoBox(message, "Info");
  } else {
    Debug::LogWarning("no dialog box creator: the help text is not shown");
  }
}
