#pragma once
// Links in a browser tab, with the desktop's rules (Links::Translate): a web page and a store
// page ("market://details?id=ID" as the store's web page) open in a new tab through
// window.open, a mail link through a navigation to it; anything else is refused. Every way
// out of the app reaches this only after a completed hold of the gate. Main thread only.

#include "platform/url_opener.h"

#include <string>

class WebUrlOpener : public UrlOpener {
 public:
  // `storeWebPrefix` is followed directly by the store id.
  explicit WebUrlOpener(std::string storeWebPrefix);

  bool OpenURL(const std::string& url) override;

 private:
  std::string storeWebPrefix_;
};
