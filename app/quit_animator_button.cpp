/*
 * A tap runs the base success step, then the escape handling if UserInput exists, and last the
 * exit prompt call.
 */
#include "app/quit_animator_button.h"

#include "app/shell_calls.h"
#include "app/user_input.h"

void QuitAnimatorButton::OnClickHandle() {
  OnExecutionSuccess();
  ShellCalls::PlayOnExitingApp();
}

void QuitAnimatorButton::OnExecutionSuccess() {
  AnimatorButton::OnExecutionSuccess();
  if (UserInput::Instance) UserInput::Instance->OnEscapePress();
}
