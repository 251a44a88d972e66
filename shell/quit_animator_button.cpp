#include "shell/quit_animator_button.h"

#include "audio/talker.h"
#include "shell/user_input.h"

void QuitAnimatorButton::OnClickHandle() {
  OnExecutionSuccess();
  // The gate for leaving, when the press opened it, has said the prompt already.
  if (UserInput::Instance && UserInput::Instance->isQuitting) return;
  if (Talker::Instance()) Talker::Instance()->PlayOnExitingApp();
}

void QuitAnimatorButton::OnExecutionSuccess() {
  AnimatorButton::OnExecutionSuccess();
  if (UserInput::Instance) UserInput::Instance->OnEscapePress();
}
