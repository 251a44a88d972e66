/*
 * Puts questions to the user through DialogBoxCreator and turns the clicked button into the
 * caller's answer. The feedback and simple kinds share Ask, which maps the three click types to
 * Answer; AskYesNo opens its own Info box and folds OPTION2 and CLOSE into false. Without a
 * creator the callback runs before the function returns, so a caller must have its state ready
 * beforehand.
 */
#include "ui/questions.h"

#include "engine/core/log.h"
#include "ui/dialog_box_creator.h"

namespace Questions {

namespace {

void Ask(const std::string& body, const std::string& first, const std::string& second,
         bool showClose, DialogBoxType type, std::function<void(Answer)> answer) {
  if (!DialogBoxCreator::Instance) {
    Debug::LogWarning("no dialog box creator; \"{}\" is not asked", body);
    // The answer matches the kind of box: Close where a close button would have been shown,
    // otherwise the second option.
    if (answer) answer(showClose ? Answer::Close : Answer::Second);
    return;
  }
  // The lambda holds its own copy of `answer`, because the parameter is gone once Ask returns.
  DialogCallback callback = [answer](ButtonClickType click) {
    if (!answer) return;
    switch (click) {
      case ButtonClickType::OPTION1:
        answer(Answer::First);
        break;
      case ButtonClickType::OPTION2:
        answer(Answer::Second);
        break;
      case ButtonClickType::CLOSE:
        answer(Answer::Close);
        break;
    }
  };
  // The two overloads order their arguments differently: the callback comes fifth here, after the
  // close flag, and fourth in the other.
  if (showClose) {
    DialogBoxCreator::Instance->CreateNewDialogBox(body, first, second, true, std::move(callback),
                                                   type);
  } else {
    DialogBoxCreator::Instance->CreateNewDialogBox(body, first, second, std::move(callback), type,
                                                   false);
  }
}

}  // namespace

void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer) {
  if (!DialogBoxCreator::Instance) {
    // Nowhere to ask: keep the app as it is.
    Debug::LogWarning("no dialog box creator; \"{}\" answered \"{}\"", body, no);
    if (answer) answer(false);
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      body, yes, no,
      [answer](ButtonClickType click) {
        if (answer) answer(click == ButtonClickType::OPTION1);
      },
      DialogBoxType::Info, false);
}

void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer) {
  Ask(body, first, second, true, DialogBoxType::Feedback, std::move(answer));
}

void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer) {
  Ask(body, first, second, false, DialogBoxType::Simple, std::move(answer));
}

}  // namespace Questions
