#pragma once
// The app's questions to the user, each a dialog box of the running app's DialogBoxCreator.
// With no creator in the scene a question is not asked (logged) and gets the answer that
// leaves the app as it is. Main thread only.

#include <functional>
#include <string>

namespace Questions {

// Which button answered a question: the first option, the second, or the close button.
enum class Answer { First, Second, Close };

// Two buttons; `answer` gets true for the first, false for the second or a close.
void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer);
// The feedback kind: two options and a close button.
void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer);
// A plain notice with two options and no close button.
void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer);

}  // namespace Questions
