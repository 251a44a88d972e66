#pragma once
// Web requests over libcurl's multi interface. Requests move only inside Poll(), which the
// frame calls once per frame on the main thread; no call here blocks for a whole transfer
// (a file:// URL is read in slices per Poll). File downloads move on one download thread of
// the client's, all of them together, and need no Poll. Main thread only.

#include "platform/web.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef void CURLM;
class CurlWebRequest;
class CurlFileDownload;
class CurlDownloadLoop;

// Limits of every transfer. The defaults suit the content CDN; tests shorten them.
struct CurlWebLimits {
  // Time allowed to resolve, connect and finish the TLS handshake.
  std::chrono::milliseconds connectTimeout{15000};
  // A transfer that moves fewer than lowSpeedBytesPerSecond for lowSpeedTime is stalled and
  // ends with an error. libcurl counts this in whole seconds.
  int64_t lowSpeedBytesPerSecond = 1024;
  std::chrono::seconds lowSpeedTime{30};
  // The size cap of a file download, announced or counted.
  int64_t maxDownloadBytes = int64_t{1} << 30;
  int32_t maxRedirects = 5;
  // How long one Poll() keeps reading while data is waiting on the sockets, so that a frame
  // rate loop still downloads at the speed of the link.
  std::chrono::microseconds pollBudget{4000};
  // Bytes of a file:// URL read per Poll().
  size_t fileSliceBytes = 8 * 1024 * 1024;
};

class CurlWeb : public Web {
 public:
  explicit CurlWeb(CurlWebLimits limits = {});
  // Running transfers end with an error; requests held elsewhere stay valid.
  ~CurlWeb() override;
  CurlWeb(const CurlWeb&) = delete;
  CurlWeb& operator=(const CurlWeb&) = delete;

  std::shared_ptr<WebRequest> Get(const std::string& url) override;
  std::shared_ptr<WebRequest> GetAtMost(const std::string& url, size_t maxBytes) override;
  // Every download runs on the client's one download thread; see CurlFileDownload.
  std::shared_ptr<FileDownload> Download(const std::string& url,
                                         FileDownloadTarget target) override;
  void Poll() override;
  // Offline, new http(s) requests and downloads fail at once and running ones end with an
  // error (a download keeps its partial file for a later resume). file://
  // URLs are local reads and keep working.
  void SetOnline(bool online) override;

  bool IsOnline() const { return online_; }
  // Transfers still tracked (not done).
  size_t GetRunningCount() const { return running_.size(); }
  // Downloads still at work (held by someone and not done).
  size_t GetDownloadingCount() const;

 private:
  friend class CurlWebRequest;

  void StartNetwork(const std::shared_ptr<CurlWebRequest>& request);
  void CollectFinished();
  void ReadFileSlices();
  void ReadFileSlice(CurlWebRequest& request);
  // Stops tracking `request` and marks it done; `error` empty on success.
  void Finish(CurlWebRequest& request, std::string error);

  CurlWebLimits limits_;
  CURLM* multi_ = nullptr;
  bool online_ = true;
  std::vector<std::shared_ptr<CurlWebRequest>> running_;
  std::vector<std::weak_ptr<CurlFileDownload>> downloads_;
  // Declared last: every download is cut before it goes.
  std::unique_ptr<CurlDownloadLoop> loop_;
};
