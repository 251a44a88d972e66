/*
 * Ties the Button on the same object to the virtual click handler; the listener holds a weak
 * reference, so a press after this component is gone does nothing.
 */
#include "menus/custom_button.h"

#include "audio/other_audio_sources.h"
#include "engine/ui/button.h"

void CustomButton::OnClickHandle() {
  if (auto* audio = OtherAudioSources::Instance.Get()) audio->PlayAudio(audio->button);
}

void CustomButton::BindClick() {
  if (bound_) return;
  auto* button = GetComponent<Button>();
  if (!button) return;
  // Set only once a Button was found, so that a later enabling can try again.
  bound_ = true;
  WeakRef<CustomButton> self(this);
  button->onClick.AddListener([self] {
    if (CustomButton* target = self.Get()) target->OnClickHandle();
  });
}
