#pragma once
// The system's link handler: "market://" store links, http(s) pages and "mailto:" mail links
// go to the store app, the browser or the mail app. Main thread only.

#include <string>

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Hands the link over and returns at once: true when it was handed over, false when it was
  // refused or no program could be started for it. Whether an app then took it is not known.
  virtual bool OpenURL(const std::string& url) = 0;
};
