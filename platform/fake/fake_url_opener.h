#pragma once
// Keeps every link handed to the system, in order, and traces it as the desktop opener does.

#include <string>
#include <vector>

#include "engine/run/trace.h"
#include "platform/url_opener.h"

class FakeUrlOpener : public UrlOpener {
 public:
  bool OpenURL(const std::string& url) override {
    if (refuse) {
      Trace::Emit("url_refused", {{"url", url}});
      return false;
    }
    openedUrls.push_back(url);
    Trace::Emit("url_opened", {{"url", url}});
    return true;
  }

  std::vector<std::string> openedUrls;
  // Every link is refused, as on a desktop without a browser or mail program.
  bool refuse = false;
};
