#pragma once
// Keeps every link handed to the system, in order.

#include <string>
#include <vector>

#include "platform/url_opener.h"

class FakeUrlOpener : public UrlOpener {
 public:
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }

  std::vector<std::string> openedUrls;
};
