#pragma once
// Web requests: GET of an http(s) or file:// URL. A request progresses in the background of
// the platform and is polled once per frame; routines wait on IsDone(). Main thread only.
// Small fetches keep their body in memory (WebRequest); large ones stream into a file
// (FileDownload).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WebRequest {
 public:
  virtual ~WebRequest() = default;

  virtual const std::string& Url() const = 0;
  virtual bool IsDone() const = 0;
  // Download progress from 0 to 1; 0 while the length is unknown, 1 once done.
  virtual float Progress() const = 0;
  // Empty on success. Every failure (no connection, HTTP status >= 400, a stalled or short
  // transfer, a refused redirect) has a text.
  virtual const std::string& Error() const = 0;
  // HTTP status, 0 for file:// and for failures before a response.
  virtual int32_t ResponseCode() const = 0;
  // The whole body; complete only once done without an error.
  virtual const std::vector<uint8_t>& Bytes() const = 0;
  std::string Text() const {
    const auto& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  // Ends the transfer; the request becomes done with an error.
  virtual void Abort() = 0;
};

// Where a FileDownload writes. The body goes into `partialPath` as it arrives and is renamed
// to `path` once complete and synced, so `path` never holds a partial body. `resumePath`
// keeps the server's validator of the partial body, so that a later download of the same URL
// to the same target can go on from where this one stopped.
struct FileDownloadTarget {
  std::string path;
  std::string partialPath;
  std::string resumePath;
  // What the whole file must be, when the content list says: its size in bytes (-1: not
  // known) and its SHA-256 as 64 hex digits ("": not known). The body is hashed as it
  // arrives; a file that differs fails with DownloadFailure::Mismatch and is removed.
  int64_t expectedSize = -1;
  std::string expectedSha256{};
};

// Why a FileDownload failed.
enum class DownloadFailure {
  None,
  NoSpace,         // the device is full; the partial file has been removed
  Disk,            // another write, sync or rename failure; the partial file has been removed
  Stalled,         // slower than the low-speed floor for its whole window
  CutShort,        // the connection ended before the announced length
  HttpStatus,      // the server answered with an error status
  Refused,         // not a video: a URL that is not http(s), an empty body, an unasked range
  UnsafeRedirect,  // a redirect to anything but http(s)
  TooLarge,        // announced or grown past the size cap
  Mismatch,        // not the size or SHA-256 the content list gives; the partial file is removed
  Network,         // no connection, a lost connection, a timeout
  Aborted,         // Abort(), or the program shutting down
};

// One GET streamed into a file on a worker thread. The getters read what the worker last
// published and cost no I/O. Main thread only, like the rest of this header.
class FileDownload {
 public:
  virtual ~FileDownload() = default;

  virtual const std::string& Url() const = 0;
  virtual bool IsDone() const = 0;
  // From 0 to 1, counting bytes kept from an earlier partial download; 0 while the length is
  // unknown, 1 once done.
  virtual float Progress() const = 0;
  // Empty on success; otherwise a reason a person can read ("stalled: ...").
  virtual const std::string& Error() const = 0;
  virtual DownloadFailure Failure() const = 0;
  // Bytes of the final file (valid once done without an error).
  virtual int64_t Size() const = 0;
  // Bytes of an earlier partial download that this one went on from (0 when it started over).
  virtual int64_t ResumedFrom() const = 0;
  // Ends the transfer; it becomes done with DownloadFailure::Aborted. Once this returns the
  // worker writes nothing more to the target's files; the partial file and its resume data
  // are kept for a later download.
  virtual void Abort() = 0;
};

class Web {
 public:
  virtual ~Web() = default;

  virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
  // As Get, for a body of at most `maxBytes`: a larger one, announced or counted, ends the
  // transfer with an error that says so, so no more than that is ever held. A client that
  // cannot end it early answers as Get, and the caller checks the size.
  virtual std::shared_ptr<WebRequest> GetAtMost(const std::string& url, size_t maxBytes) {
    (void)maxBytes;
    return Get(url);
  }
  // Streams `url` (http or https only; anything else is refused) into `target`. Destroying
  // the download aborts it first.
  virtual std::shared_ptr<FileDownload> Download(const std::string& url,
                                                 FileDownloadTarget target) = 0;
  // Drives the transfers. Called by the frame, on the main thread, once per frame.
  virtual void Poll() = 0;
  // Whether new connections may be made (the script's "net off" turns this off).
  virtual void SetOnline(bool online) = 0;
};
