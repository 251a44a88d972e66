#pragma once
// Links on the desktop: `xdg-open` started with an argument vector (never a shell). Only
// http, https, market and mailto links are opened; a store link "market://details?id=ID"
// becomes the store's web page for that id (the "store_web_url" setting). Anything else is
// refused with a log line. A mailto link is refused when it asks to attach a file or holds
// whitespace or bytes outside ASCII that are not percent-encoded (a mail link built from
// typed text must encode it). Main thread only.

#include <string>

#include "platform/url_opener.h"

class XdgUrlOpener : public UrlOpener {
 public:
  // `storeWebPrefix` is followed directly by the store id.
  explicit XdgUrlOpener(std::string storeWebPrefix);

  bool OpenURL(const std::string& url) override;
  // As OpenURL; false when the link was refused or the program could not be started.
  bool Open(const std::string& url);

  // What would be handed to xdg-open for `url`, or "" when it is refused (and logged).
  std::string Translate(const std::string& url) const;

  // The program started; tests point it at a recorder.
  std::string program = "xdg-open";
  // Translates, checks and traces every link but starts nothing (headless runs).
  bool dryRun = false;

 private:
  std::string storeWebPrefix_;
};
