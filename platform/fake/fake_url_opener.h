#pragma once
// Keeps every link handed to the system, in order, and traces it as the desktop opener does.

#include <string>
#include <vector>

#include "engine/run/trace.h"
#include "platform/url_opener.h"

class FakeUrlOpener : public UrlOpener {
 public:
  void OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    Trace::Emit("url_opened", {{"url", url}});
  }

  std::vector<std::string> openedUrls;
};
