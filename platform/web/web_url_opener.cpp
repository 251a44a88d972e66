/*
 * Translates a link, hands the result to the browser as mail or as a page, and traces whether it
 * was opened or refused.
 */
#include "platform/web/web_url_opener.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/links.h"

#include <algorithm>
#include <cctype>

extern "C" {
int rb_web_open_page(const char* url);
int rb_web_open_mail(const char* url);
}

namespace {

bool IsMail(const std::string& url) {
  // A shorter link just gives a shorter text, which cannot match; "MAILTO:" is lowered and does.
  std::string scheme = url.substr(0, 7);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme == "mailto:";
}

}  // namespace

WebUrlOpener::WebUrlOpener(std::string storeWebPrefix)
    : storeWebPrefix_(std::move(storeWebPrefix)) {}

bool WebUrlOpener::OpenURL(const std::string& url) {
  std::string target = Links::Translate(url, storeWebPrefix_);
  // An empty translation is the refusal; the browser is not called then.
  if (target.empty()) {
    Trace::Emit("url_refused", {{"url", url}});
    return false;
  }
  // The test looks at the translated link, since that is what gets opened.
  bool handed =
      IsMail(target) ? rb_web_open_mail(target.c_str()) : rb_web_open_page(target.c_str());
  if (!handed) {
    Debug::LogWarning("the browser did not open {} (a blocked pop-up?)", Links::ForLog(target));
    Trace::Emit("url_refused", {{"url", url}});
    return false;
  }
  Trace::Emit("url_opened", {{"url", url}, {"opened", target}});
  return true;
}
