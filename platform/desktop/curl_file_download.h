#pragma once
// A download streamed into a file by libcurl on a worker thread of its own: the body is
// written to the partial file as it arrives, synced and renamed into place at the end, so
// memory stays flat whatever the size and no frame waits on the network or the disk.
//
// Resume: when a partial file and its resume data (the URL and the server's ETag or
// Last-Modified) are found, one Range request asks for the rest, with If-Range. The bytes are
// appended only if the answer is a 206 whose Content-Range starts where the file ends and
// whose validator is unchanged; a 200 replaces the partial file with the new body; any other
// 206 makes the download start over with one plain request.
//
// Integrity: when the target names the file's size and SHA-256, the file is hashed as it is
// written, by a FileHasher that follows the writes on a thread of its own (a resumed file's kept
// bytes first), and the file is moved into place only when both match; otherwise it fails with
// DownloadFailure::Mismatch and the partial file goes, so that the next try fetches it whole.
//
// Threads: constructed, started, read and aborted on the main thread; everything else runs on
// the worker. The getters read atomics the worker publishes.

#include "platform/web.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

typedef void CURLM;

struct CurlDownloadLimits {
  std::chrono::milliseconds connectTimeout{15000};
  // Slower than this for the whole window is a stall (libcurl counts whole seconds).
  int64_t lowSpeedBytesPerSecond = 1024;
  std::chrono::seconds lowSpeedTime{30};
  int32_t maxRedirects = 5;
  // The size cap of a whole file, announced or counted.
  int64_t maxBytes = int64_t{1} << 30;
  // Pause between the two attempts to move the finished file into place.
  std::chrono::milliseconds finishRetryDelay{200};
};

class CurlFileDownload : public FileDownload {
 public:
  CurlFileDownload(std::string url, FileDownloadTarget target, CurlDownloadLimits limits);
  // Aborts and waits for the worker.
  ~CurlFileDownload() override;
  CurlFileDownload(const CurlFileDownload&) = delete;
  CurlFileDownload& operator=(const CurlFileDownload&) = delete;

  // Starts the worker. A download that is already done (refused) stays as it is.
  void Start();
  // Ends the download at once with `failure` and `reason` (the partial file is kept).
  void Cut(DownloadFailure failure, std::string reason);
  // Ends it before it starts (nothing is written).
  void FailAtOnce(DownloadFailure failure, std::string reason);

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  float Progress() const override;
  const std::string& Error() const override;
  DownloadFailure Failure() const override;
  int64_t Size() const override { return received_.load(std::memory_order_relaxed); }
  int64_t ResumedFrom() const override { return resumedFrom_.load(std::memory_order_relaxed); }
  void Abort() override { Cut(DownloadFailure::Aborted, "aborted"); }

 private:
  struct Attempt;
  enum class Outcome { Complete, StartOver, Failed };

  void Run();
  Outcome Transfer(int64_t offset, const std::string& validator);
  void CheckWholeFile(Attempt& a) const;
  bool FinishFile(int fd);
  void Fail(DownloadFailure failure, std::string reason);
  void RemovePartial();
  bool Stopping() const { return abort_.load(std::memory_order_acquire); }

  friend size_t CurlFileDownloadWrite(char*, size_t, size_t, void*);
  friend size_t CurlFileDownloadHeader(char*, size_t, size_t, void*);

  const std::string url_;
  const FileDownloadTarget target_;
  const CurlDownloadLimits limits_;
  CURLM* multi_ = nullptr;
  std::thread worker_;
  std::atomic<bool> abort_{false};
  std::atomic<bool> done_{false};
  std::atomic<int64_t> received_{0};
  std::atomic<int64_t> total_{-1};
  std::atomic<int64_t> resumedFrom_{0};
  // Written by whoever ends the download, before done_ is set; read after.
  std::string error_;
  DownloadFailure failure_ = DownloadFailure::None;
  // Set by Cut before it stops the worker: the reason wins over what the worker reports.
  DownloadFailure cutFailure_ = DownloadFailure::None;
  std::string cutReason_;
  // Worker only.
  Attempt* attempt_ = nullptr;
};
