/*
 * Replaces the base popup's slide with a box set to full scale after 0.2 s and destroyed, not
 * hidden, on closing.
 */
#include "ui/info_box.h"

#include "audio/other_audio_sources.h"
#include "ui/panel_counter.h"

Routine InfoBox::PopupOpen() {
  // Open has already listed the box; AddPanel ignores the repeat.
  if (PanelCounter::Instance) PanelCounter::Instance->AddPanel(this);
  if (OtherAudioSources::Instance)
    OtherAudioSources::Instance->PlayAudio(OtherAudioSources::Instance->plop);
  co_await WaitForSeconds(OPEN_DELAY);
  transform().localScale = {1.0f, 1.0f, 1.0f};
  SetOffsets(transform(), {0.0f, 0.0f});
  if (m_background) m_background->SetEnabled(true);
  FadeBackdropIn();
}

Routine InfoBox::RunPopupDestroy() {
  // As long as BACKDROP_FADE_OUT, the fade that Close has just started.
  co_await WaitForSeconds(OPEN_DELAY);
  Destroy(gameObject());
}
