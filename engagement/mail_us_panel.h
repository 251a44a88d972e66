#pragma once
// The feedback mail panel: the parent types a message and the device's mail app gets a
// "mailto:" link to the support address with that text as the body. The panel never sends
// mail itself, and the text itself never goes to analytics (only its length does).
// Main thread only.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

#include <string>

class InputField;

class MailUsPanel : public SlidePopup {
 public:
  InputField* field = nullptr;
  // Product, version and target market; built when the panel first runs.
  std::string mailSubject;
  // The link up to and including "&body=".
  std::string preUrl;
  static inline AppInstance<MailUsPanel> Instance;
  static constexpr const char* MAIL_FAILED = "No mail app could be started. Your text is kept.";

  // Hands the mail over and closes; an empty text does nothing and keeps the panel open. A mail
  // that no mail program took says so in a toast and keeps the panel, its text and the offer.
  void OnSendMail();
  // Ends the rating flow without a mail.
  void OnLater();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
