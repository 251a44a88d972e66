#pragma once
// A scriptable web client: each URL answers with a body, an error or nothing (a request that
// never ends until released). Bodies arrive in slices, one per Poll(), so that progress can
// be watched frame by frame. Unknown URLs fail like a 404. A download writes the same slices
// into its partial file on the main thread and renames it into place at the end (no resume).
// Main thread only.

#include "platform/web.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeWebRequest;
class FakeFileDownload;

class FakeWeb : public Web {
 public:
  // `url` answers with `body`, `sliceBytes` per Poll (0: all at the first Poll).
  void Respond(const std::string& url, std::vector<uint8_t> body, size_t sliceBytes = 0);
  void Respond(const std::string& url, const std::string& body, size_t sliceBytes = 0);
  // `url` fails with `error` at the first Poll (a download with `failure`).
  void Fail(const std::string& url, const std::string& error,
            DownloadFailure failure = DownloadFailure::Network);
  // `url` never ends by itself (a stalled transfer); Release ends it with its answer.
  void Hold(const std::string& url);
  void Release(const std::string& url);

  std::shared_ptr<WebRequest> Get(const std::string& url) override;
  std::shared_ptr<FileDownload> Download(const std::string& url,
                                         FileDownloadTarget target) override;
  void Poll() override;
  void SetOnline(bool online) override;

  bool IsOnline() const { return online_; }
  // Every URL asked for, in order.
  const std::vector<std::string>& Requested() const { return requested_; }
  size_t RunningCount() const { return running_.size() + downloads_.size(); }

 private:
  struct Answer {
    std::vector<uint8_t> body;
    size_t sliceBytes = 0;
    std::string error;
    DownloadFailure failure = DownloadFailure::Network;
    bool held = false;
  };

  void PollDownload(FakeFileDownload& download);

  std::map<std::string, Answer> answers_;
  std::vector<std::shared_ptr<FakeWebRequest>> running_;
  std::vector<std::weak_ptr<FakeFileDownload>> downloads_;
  std::vector<std::string> requested_;
  bool online_ = true;
};
