/*
 * Runs the base button's success step, then starts the rating process if one exists.
 */
#include "shell/rate_us_animator_button.h"

#include "engagement/rate_us_process.h"

void RateUsAnimatorButton::OnExecutionSuccess() {
  AnimatorButton::OnExecutionSuccess();
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnStartRatingProcess(nullptr);
}
