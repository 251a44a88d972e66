/*
 * Runs a popup's opening and closing as routines. Open lists the popup and starts PopupOpen; Close
 * starts the slide and fade out, then leaves the rest to RunPopupDestroy. Awake has to run before
 * the first Open, because it gathers the animators that PopupOpen rebinds. A subclass such as
 * InfoBox can replace both routines and still keep the registration and trace events.
 */
#include "ui/slide_popup.h"

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "ui/panel_counter.h"

std::string SlidePopup::PopupName() const {
  return gameObject() ? gameObject()->name : "";
}

void SlidePopup::SetOffsets(RectTransform& rect, Vector2 offset) {
  rect.SetOffsetMin(offset);
  rect.SetOffsetMax(offset);
}

void SlidePopup::Awake() {
  rectTransform = &transform();
  animators.clear();
  for (Animator* a : gameObject()->GetComponentsInChildren<Animator>(true))
    animators.emplace_back(a);
  if (animator) animator->gameObject()->SetActive(false);
  if (m_background) m_background->SetEnabled(false);
}

void SlidePopup::Open() {
  if (PanelCounter::Instance) PanelCounter::Instance->AddPanel(this);
  Trace::Emit("popup_opened", {{"popup", PopupName()}});
  StartRoutine("PopupOpen", PopupOpen());
}

Routine SlidePopup::PopupOpen() {
  gameObject()->SetAsLastSibling();
  if (animator) animator->gameObject()->SetActive(true);
  if (m_background) {
    m_background->SetEnabled(true);
    // Fully transparent during the delay, so the dimming does not show before FadeBackdropIn sets
    // the real colour.
    m_background->color = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  for (const WeakRef<Animator>& a : animators) {
    if (Animator* live = a.Get()) live->Rebind();
  }
  co_await WaitForSeconds(OPEN_DELAY);
  // Until now the panel has kept the offset it had, 3200 units aside after an earlier close.
  SetOffsets(transform(), {0.0f, 0.0f});
  if (animator) animator->Play("Open");
  FadeBackdropIn();
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayPlopIn();
}

void SlidePopup::FadeBackdropIn() {
  if (!m_background) return;
  m_background->color = backgroundColor;
  // A fade of zero length puts the drawn alpha at 0, the starting point for the next one.
  m_background->CrossFadeAlpha(0.0f, 0.0f, false);
  m_background->CrossFadeAlpha(1.0f, BACKDROP_FADE_IN, false);
}

void SlidePopup::Close(bool removeAll) {
  // A popup closed before its "Open" state has played has nothing to slide out.
  if (animator && animator->GetCurrentStateName() == "Open") animator->Play("Close");
  // With removeAll, CloseAllPanels has already emptied the list.
  if (!removeAll && PanelCounter::Instance) PanelCounter::Instance->RemovePanel(this);
  if (m_background) m_background->CrossFadeAlpha(0.0f, BACKDROP_FADE_OUT, false);
  Trace::Emit("popup_closed", {{"popup", PopupName()}});
  StartRoutine("RunPopupDestroy", RunPopupDestroy());
}

Routine SlidePopup::RunPopupDestroy() {
  rectTransform = &transform();
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayCloseButtonClick();
  // Longer than the 0.2 s backdrop fade, which can finish before the backdrop is disabled.
  co_await WaitForSeconds(CLOSE_DELAY);
  SetOffsets(transform(), {HIDDEN_OFFSET, 0.0f});
  if (m_background) m_background->SetEnabled(false);
  if (animator) animator->gameObject()->SetActive(false);
}

bool SlidePopup::RefreshDue(double seconds) {
  if (!animator || !animator->gameObject()->ActiveSelf()) return false;
  if (Time::unscaledTime() < nextRefresh_) return false;
  // With seconds = 5, a call at 12.0 returns true and further calls return false until 17.0.
  nextRefresh_ = Time::unscaledTime() + seconds;
  return true;
}
