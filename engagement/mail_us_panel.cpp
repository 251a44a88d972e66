/*
 * Turns typed feedback into a mailto link and reports the outcome to the rating flow. Start
 * prepares the link up to its body, so OnSendMail only appends the encoded text and passes the
 * result to the URL opener. A successful hand-over sends the message's length to analytics, ends
 * the flow through RateUsProcess and closes the panel.
 */
#include "engagement/mail_us_panel.h"

#include "engagement/analytics_script.h"
#include "engagement/mail_link.h"
#include "engagement/rate_us_panel.h"
#include "engagement/rate_us_process.h"
#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "foundation/app_constants.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/url_opener.h"
#include "ui/pop_up.h"

#include <algorithm>
#include <cctype>

namespace {

// Characters (code points) of UTF-8 text.
size_t CharacterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
    // count as one character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool Blank(const std::string& text) {
  // Also true for empty text, since all_of over no characters holds.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void MailUsPanel::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void MailUsPanel::OnDestroy() {
  // A newer panel may already have taken Instance, so only the current one clears it.
  if (Instance == this) Instance = nullptr;
}

void MailUsPanel::Start() {
  Host* host = Services().host;
  std::string product = host ? host->ProductName() : "";
  std::string version = host ? host->Version() : "";
  mailSubject = product + " Ver: " + version + " (" + ToString(AppConstants::TARGET_MARKET) + ")";
  preUrl = MailLink::Prefix(*AppConstants::MAILADDRESS, mailSubject);
}

void MailUsPanel::OnSendMail() {
  std::string text = field ? field->text() : "";
  if (Blank(text)) return;
  UrlOpener* opener = Services().urlOpener;
  if (!opener || !opener->OpenURL(preUrl + MailLink::Encode(text))) {
    // Nothing was handed over: the panel stays with the text, and the offer stays.
    Debug::LogWarning("the feedback mail could not be handed to a mail program");
    PopUp::PopIn(MAIL_FAILED);
    return;
  }
  if (AnalyticsScript::Instance) {
    AnalyticsScript::Instance->SendEvent("Feedback", "Mail", std::to_string(CharacterCount(text)));
  }
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnMailSent();
  Close(false);
}

void MailUsPanel::OnLater() {
  // An open rating panel ends the flow itself and closes along with this one.
  if (RateUsPanel::Instance && RateUsPanel::Instance->IsOpen()) {
    RateUsPanel::Instance->OnLater();
  } else if (RateUsProcess::Instance) {
    RateUsProcess::Instance->OnLater();
  }
  Close(false);
}
