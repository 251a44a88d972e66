#pragma once
// A download streamed into a file by libcurl: the body is written to the partial file as it
// arrives, synced and renamed into place at the end, so memory stays flat whatever the size
// and no frame waits on the network or the disk. The transfer runs on the web client's one
// download thread (CurlDownloadLoop) beside every other download; the file work at its end
// (the last of the hash, the sync and the rename) runs on the app's job pool.
//
// Resume: when a partial file and its resume data (the URL and the server's ETag or
// Last-Modified) are found, one Range request asks for the rest, with If-Range. The bytes are
// appended only if the answer is a 206 whose Content-Range starts where the file ends and
// whose validator is unchanged; a 200 replaces the partial file with the new body; any other
// 206 makes the download start over with one plain request.
//
// Integrity: when the target names the file's size and SHA-256, the file is hashed as it is
// written, by a FileHasher whose jobs follow the writes on the pool (a resumed file's kept
// bytes first), and the file is moved into place only when both match; otherwise it fails with
// DownloadFailure::Mismatch and the partial file goes, so that the next try fetches it whole.
//
// Threads: constructed, started, read and aborted on the main thread; the transfer runs on the
// download thread and the end's file work on a pool job, one after the other. From Start until
// it settles, the download is theirs; Cut waits until it has settled, so nothing is written
// once it returns. The getters read atomics they publish.

#include "platform/web.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

typedef void CURLM;
class CurlDownloadLoop;
class JobPool;

struct CurlDownloadLimits {
  std::chrono::milliseconds connectTimeout{15000};
  // Slower than this for the whole window is a stall (libcurl counts whole seconds).
  int64_t lowSpeedBytesPerSecond = 1024;
  std::chrono::seconds lowSpeedTime{30};
  int32_t maxRedirects = 5;
  // The size cap of a whole file, announced or counted.
  int64_t maxBytes = int64_t{1} << 30;
  // Pause between the two attempts to move the finished file into place (on a pool job).
  std::chrono::milliseconds finishRetryDelay{200};
};

class CurlFileDownload : public FileDownload {
 public:
  // Runs its transfer on `loop` and its file work on `jobs`; the loop must outlive the
  // download's settling (the web client cuts its downloads before its loop goes).
  CurlFileDownload(std::string url, FileDownloadTarget target, CurlDownloadLimits limits,
                   CurlDownloadLoop& loop, std::shared_ptr<JobPool> jobs);
  // Aborts and waits until it has settled.
  ~CurlFileDownload() override;
  CurlFileDownload(const CurlFileDownload&) = delete;
  CurlFileDownload& operator=(const CurlFileDownload&) = delete;

  // Hands the download to the loop. A download that is already done (refused) stays as it is.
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

  friend class CurlDownloadLoop;
  // On the download thread. Begin checks the folder and the partial file and puts the first
  // transfer into `multi`; Ended takes a finished one out and decides what follows; Drop takes
  // out a stopped one. Begin and Ended return whether a transfer of it is in `multi` now; when
  // not, the download has settled or its file work is queued on the pool.
  bool Begin(CURLM* multi);
  bool Ended(CURLM* multi, int result);
  void Drop(CURLM* multi);
  // Opens the partial file and puts a transfer from `offset` into `multi`; false when it
  // failed (and the download with it).
  bool Transfer(CURLM* multi, int64_t offset, const std::string& validator);
  // Takes the transfer out of `multi` and judges how it went.
  Outcome Conclude(CURLM* multi, int result);
  // On a pool job: the whole file is checked, synced and moved into place.
  void FinishOnPool();
  void CheckWholeFile(Attempt& a) const;
  bool FinishFile(int fd);
  void Fail(DownloadFailure failure, std::string reason);
  void RemovePartial();
  bool Stopping() const { return abort_.load(std::memory_order_acquire); }
  // The loop and the pool are done with this download: Cut may return, the download may go.
  // Whoever calls it touches the download no more.
  void Settle();

  friend size_t CurlFileDownloadWrite(char*, size_t, size_t, void*);
  friend size_t CurlFileDownloadHeader(char*, size_t, size_t, void*);

  const std::string url_;
  const FileDownloadTarget target_;
  const CurlDownloadLimits limits_;
  CurlDownloadLoop& loop_;
  // Held, so that the file work of a download that outlives the app still has its pool.
  const std::shared_ptr<JobPool> jobs_;
  std::atomic<bool> abort_{false};
  std::atomic<bool> done_{false};
  std::atomic<int64_t> received_{0};
  std::atomic<int64_t> total_{-1};
  std::atomic<int64_t> resumedFrom_{0};
  // From Start until the loop or the pool lets go.
  std::mutex settleMutex_;
  std::condition_variable settled_;
  bool busy_ = false;
  // Written by whoever ends the download, before done_ is set; read after.
  std::string error_;
  DownloadFailure failure_ = DownloadFailure::None;
  // Download thread and pool job only (one after the other).
  std::unique_ptr<Attempt> attempt_;
  bool startedOver_ = false;
};
