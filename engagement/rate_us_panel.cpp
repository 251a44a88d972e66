/*
 * Passes the rating panel's buttons on to RateUsProcess and closes the panel. Each button first
 * checks IsOpen, which looks the panel up in PanelCounter. The process is told before Close is
 * called, so the flow's completion callback runs first.
 */
#include "engagement/rate_us_panel.h"

#include "engagement/rate_us_process.h"
#include "ui/panel_counter.h"

void RateUsPanel::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void RateUsPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool RateUsPanel::IsOpen() const {
  return PanelCounter::Instance && PanelCounter::Instance->Contains(this);
}

void RateUsPanel::OnRateUs() {
  if (!IsOpen()) return;
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnRatedUs();
  Close(false);
}

void RateUsPanel::OnLater() {
  if (!IsOpen()) return;
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnComplete(true);
  Close(false);
}

void RateUsPanel::OnDecline() {
  if (!IsOpen()) return;
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnComplete(true);
  Close(false);
}
