#pragma once
// The system's link handler: "market://" store links, http(s) pages and "mailto:" mail links
// go to the store app, the browser or the mail app. Main thread only.

#include <string>

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Hands the link over and returns at once; whether an app took it is not reported.
  virtual void OpenURL(const std::string& url) = 0;
};
