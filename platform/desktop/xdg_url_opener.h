#pragma once
// Links on the desktop: `xdg-open` started with an argument vector (never a shell). Only
// http, https, market and mailto links are opened; a store link "market://details?id=ID"
// becomes the store's web page for that id (the "store_web_url" setting). Anything else is
// refused with a log line. Main thread only.

#include <string>

#include "platform/url_opener.h"

class XdgUrlOpener : public UrlOpener {
 public:
  // `storeWebPrefix` is followed directly by the store id.
  explicit XdgUrlOpener(std::string storeWebPrefix);

  void OpenURL(const std::string& url) override;

  // What would be handed to xdg-open for `url`, or "" when it is refused (and logged).
  std::string Translate(const std::string& url) const;

  // The program started; tests point it at a recorder.
  std::string program = "xdg-open";

 private:
  std::string storeWebPrefix_;
};
