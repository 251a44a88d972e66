/*
 * Runs the base button's click, then starts rating if its process exists.
 */
#include "shell/on_rate_us_btn_click.h"

#include "engagement/rate_us_process.h"

void OnRateUsBtnClick::OnClickHandle() {
  CustomButton::OnClickHandle();
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnStartRatingProcess(nullptr);
}
