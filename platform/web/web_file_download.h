#pragma once
// A download streamed by the browser's fetch() into the page's private storage (the origin's
// private file system), chunk by chunk, with no thread: the browser's asynchronous calls do
// the work and report back between frames.
//
// As on the desktop: the body goes into the partial file and is moved into place only when
// complete; the server's validator (ETag, else Last-Modified) is kept beside the partial file,
// and a later download of the same URL asks for the rest with one Range and If-Range request,
// appending only to a 206 that starts where the partial file ends. The partial file is made
// durable as it grows (every few seconds, at doubling sizes, so that the browser's copy on
// each commit stays linear in the file's size), so a reload or a closed tab goes on from there.
// When the content list names the file's SHA-256, the chunks are hashed as they arrive (the kept
// bytes of a resumed file first) and a file that differs fails with DownloadFailure::Mismatch.
//
// The files also show in the program's file system (see web_downloads.js): a finished video is
// there with its real size, so the app's file checks and the storage line hold unchanged.

#include "platform/portable_sha256.h"
#include "platform/web.h"

#include <cstdint>
#include <string>

struct WebDownloadLimits {
  // Slower than this for lowSpeedSeconds in a row is a stall.
  int64_t lowSpeedBytesPerSecond = 1024;
  int32_t lowSpeedSeconds = 30;
  // The size cap of a whole file, announced or counted.
  int64_t maxBytes = int64_t{1} << 30;
};

class WebFileDownload : public FileDownload {
 public:
  WebFileDownload(std::string url, FileDownloadTarget target, WebDownloadLimits limits);
  // Aborts a running download.
  ~WebFileDownload() override;
  WebFileDownload(const WebFileDownload&) = delete;
  WebFileDownload& operator=(const WebFileDownload&) = delete;

  // Hands the download to the browser.
  void Start();
  // Ends it at once with `failure` and `reason`; the partial file is kept.
  void Cut(DownloadFailure failure, std::string reason);

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  float Progress() const override;
  const std::string& Error() const override { return error_; }
  DownloadFailure Failure() const override { return failure_; }
  int64_t Size() const override { return received_; }
  int64_t ResumedFrom() const override { return resumedFrom_; }
  void Abort() override { Cut(DownloadFailure::Aborted, "aborted"); }

  // From the browser's side (web_downloads.js through the exported functions).
  // A response was accepted: its body follows the `kept` bytes of the partial file (0 when it
  // starts over), which are hashed first when a digest is expected.
  void OnBegin(double kept, double total);
  void OnProgress(double received) { received_ = static_cast<int64_t>(received); }
  void OnBytes(const uint8_t* data, size_t size) { hash_.Update(data, size); }
  // "" when the whole file is what the content list says, else why not.
  std::string CheckWholeFile(double size);
  void OnDone(int failure, const char* reason, double size);

 private:
  void Finish(DownloadFailure failure, std::string reason);

  const int id_;
  const std::string url_;
  const FileDownloadTarget target_;
  const WebDownloadLimits limits_;
  bool started_ = false;
  bool done_ = false;
  int64_t received_ = 0;
  int64_t total_ = -1;
  int64_t resumedFrom_ = 0;
  DownloadFailure failure_ = DownloadFailure::None;
  std::string error_;
  PortableSha256 hash_;
};
