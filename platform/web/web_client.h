#pragma once
// The page's web client: GETs into memory and downloads into the browser's storage, both
// through fetch(). Only http(s) URLs are asked for (a page cannot read file:// URLs); the
// browser follows redirects itself and never to another scheme. Main thread only.

#include "platform/web.h"
#include "platform/web/web_file_download.h"

#include <memory>
#include <vector>

class WebFetchRequest;

class WebClient : public Web {
 public:
  explicit WebClient(WebDownloadLimits limits = {}) : limits_(limits) {}

  std::shared_ptr<WebRequest> Get(const std::string& url) override;
  std::shared_ptr<WebRequest> GetAtMost(const std::string& url, size_t maxBytes) override;
  std::shared_ptr<FileDownload> Download(const std::string& url,
                                         FileDownloadTarget target) override;
  // The browser moves the transfers between frames: nothing to drive.
  void Poll() override {}
  // Offline, new requests and downloads fail at once and running ones end with an error (a
  // download keeps its partial file for a later resume).
  void SetOnline(bool online) override;

 private:
  WebDownloadLimits limits_;
  bool online_ = true;
  std::vector<std::weak_ptr<WebFetchRequest>> requests_;
  std::vector<std::weak_ptr<WebFileDownload>> downloads_;
};
