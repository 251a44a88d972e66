#include "shell/quit_animator_button.h"

#include "foundation/shell_calls.h"
#include "shell/user_input.h"

void QuitAnimatorButton::OnClickHandle() {
  OnExecutionSuccess();
  ShellCalls::PlayOnExitingApp();
}

void QuitAnimatorButton::OnExecutionSuccess() {
  AnimatorButton::OnExecutionSuccess();
  if (UserInput::Instance) UserInput::Instance->OnEscapePress();
}
