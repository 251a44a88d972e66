/*
 * Downloads one URL into a partial file, resumes an earlier piece when its validator still
 * matches, and renames the file into place once it passes its checks. Start hands the object to
 * the loop, which calls Begin; libcurl then feeds the header and write callbacks, and Ended starts
 * over once, fails, or passes the file to FinishOnPool. The Attempt holds one exchange's state,
 * and atomics carry the progress to other threads. busy_ stays set while the loop or the pool
 * holds the object; Settle clears it, and Cut waits for that.
 */
#include "platform/desktop/curl_file_download.h"

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "platform/desktop/atomic_file.h"
#include "platform/desktop/curl_download_loop.h"
#include "platform/desktop/curl_transfer_options.h"
#include "platform/desktop/data_dir.h"
#include "platform/desktop/file_hasher.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

std::string Lower(std::string text) {
  // The unsigned char matters: tolower is undefined for negative values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Also takes off the line ending that libcurl leaves on each header line. Text of nothing but
// blanks gives an empty string.
std::string Trim(std::string_view text) {
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(a, b - a + 1));
}

// "bytes FIRST-LAST/TOTAL" -> FIRST and TOTAL (TOTAL -1 for "*").
bool ParseContentRange(const std::string& value, int64_t& first, int64_t& total) {
  long long a = 0;
  long long b = 0;
  char rest[32] = {};
  if (std::sscanf(value.c_str(), "bytes %lld-%lld/%31s", &a, &b, rest) != 3) return false;
  if (a < 0 || b < a) return false;
  first = a;
  total = std::strcmp(rest, "*") == 0 ? -1 : std::atoll(rest);
  return true;
}

// Stored beside the partial file: where its bytes came from, and the ETag or Last-Modified value
// that identifies their version.
struct ResumeData {
  std::string url;
  std::string validator;
};

bool ReadResume(const std::string& path, ResumeData& data) {
  std::string text;
  std::string error;
  if (AtomicFile::Read(path, text, error) != AtomicFile::ReadResult::Ok) return false;
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object and so counts as no resume data.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object()) return false;
  data.url = document.value("url", "");
  data.validator = document.value("validator", "");
  return !data.url.empty() && !data.validator.empty();
}

std::string DescribeBytes(int64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// What one HTTP exchange has seen so far. Worker only.
struct CurlFileDownload::Attempt {
  // The easy handle is not freed here. Transfer, Conclude and Drop do that, since it has to leave
  // the multi handle first.
  ~Attempt() {
    if (fd >= 0) close(fd);
    curl_slist_free_all(headers);
  }
  // Closes the partial file; true when that went well.
  bool Close() {
    // Forgets the descriptor before closing it, so that the destructor cannot close it a second
    // time.
    int closing = fd;
    fd = -1;
    return closing < 0 || close(closing) == 0;
  }

  CURL* easy = nullptr;
  // libcurl does not copy the list, so it has to live as long as the transfer.
  struct curl_slist* headers = nullptr;
  std::string range;
  int fd = -1;
  int64_t offset = 0;  // bytes of the partial file asked to be kept
  std::string validator;
  // The current response (reset by a redirect's next status line).
  std::string etag;
  std::string lastModified;
  std::string contentRange;
  bool started = false;  // the body of the final response has begun
  // Where the next byte goes in the file, kept bytes included, so at the end it is the file's
  // size.
  int64_t writePos = 0;
  // A digest is expected: the file is hashed from its first byte, kept ones included, on a
  // thread of its own that follows the writes.
  bool checkHash = false;
  std::unique_ptr<FileHasher> hasher;
  Outcome outcome = Outcome::Failed;
  // Set by the write callback when the kept piece cannot be continued; Ended then asks for the
  // whole file.
  bool startOver = false;
  DownloadFailure failure = DownloadFailure::None;
  std::string reason;
  std::array<char, CURL_ERROR_SIZE> errorBuffer{};

  // The first refusal wins, so the cause is not replaced by an error that merely follows from it.
  void Refuse(DownloadFailure kind, std::string why) {
    if (failure != DownloadFailure::None) return;
    failure = kind;
    reason = std::move(why);
  }
};

// libcurl calls this for each header line. The data has no terminating zero, hence the explicit
// length, and returning any other number than that length would abort the transfer.
size_t CurlFileDownloadHeader(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<CurlFileDownload*>(user);
  CurlFileDownload::Attempt& a = *self->attempt_;
  size_t length = size * count;
  std::string_view line(data, length);
  // A status line opens a new response. Clearing here keeps a redirect's validator from being
  // taken for the video's.
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    a.etag.clear();
    a.lastModified.clear();
    a.contentRange.clear();
    return length;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  // Header names are case-insensitive in HTTP.
  std::string name = Lower(std::string(line.substr(0, colon)));
  std::string value = Trim(line.substr(colon + 1));
  if (name == "etag") a.etag = value;
  if (name == "last-modified") a.lastModified = value;
  if (name == "content-range") a.contentRange = value;
  return length;
}

// Returning less than `length` makes libcurl end the transfer with a write error. Each `return 0`
// relies on this, and leaves the real cause in the Attempt or in the stop flag for Conclude to
// find.
size_t CurlFileDownloadWrite(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<CurlFileDownload*>(user);
  CurlFileDownload::Attempt& a = *self->attempt_;
  const size_t length = size * count;
  const int64_t expected = self->target_.expectedSize;
  if (self->Stopping()) return 0;
  // The first piece of the body decides what the response is, before anything is written: by now
  // the status and the headers are known.
  if (!a.started) {
    a.started = true;
    long status = 0;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &status);
    // 416 means that the server has nothing at the asked offset, so the kept piece does not fit
    // its file. Without an offset it is an ordinary HTTP error.
    if (status == 416 && a.offset > 0) {
      a.startOver = true;
      return 0;
    }
    if (status >= 400) {
      a.Refuse(DownloadFailure::HttpStatus, "HTTP status " + std::to_string(status));
      return 0;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(a.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    int64_t total = -1;
    std::string validator = !a.etag.empty() ? a.etag : a.lastModified;
    if (status == 206) {
      int64_t first = -1;
      int64_t whole = -1;
      if (a.offset == 0) {
        a.Refuse(DownloadFailure::Refused,
                 "refused: a partial answer (206) to a request for the whole file");
        return 0;
      }
      // Appending is right only if the piece begins exactly where the kept bytes end and belongs
      // to the same version. With 500 bytes kept, "bytes 400-999/1000" starts over, as does a
      // changed or absent validator; otherwise two versions could be joined in one file.
      if (!ParseContentRange(a.contentRange, first, whole) || first != a.offset ||
          validator.empty() || validator != a.validator) {
        Debug::Log("web: {} answered the resume with \"{}\" and validator {}: starting over",
                   self->url_, a.contentRange, validator);
        a.startOver = true;
        return 0;
      }
      a.writePos = a.offset;
      total = whole;
      self->resumedFrom_.store(a.offset, std::memory_order_relaxed);
    } else if (status == 200) {
      if (a.offset > 0) {
        // The file changed or the server ignores ranges: the new body replaces the old.
        if (ftruncate(a.fd, 0) != 0) {
          a.Refuse(DownloadFailure::Disk, std::string("truncate: ") + std::strerror(errno));
          return 0;
        }
        a.offset = 0;
        self->resumedFrom_.store(0, std::memory_order_relaxed);
      }
      a.writePos = 0;
      total = announced >= 0 ? announced : -1;
      std::error_code ignored;
      // The old resume data goes before any new byte is written, so the new body can never be
      // paired with the old validator. A response without a validator leaves none, and Begin then
      // discards the partial file next time.
      std::filesystem::remove(self->target_.resumePath, ignored);
      if (!validator.empty()) {
        nlohmann::json resume = {{"url", self->url_}, {"validator", validator}};
        std::string error;
        if (!AtomicFile::Write(self->target_.resumePath, resume.dump(), error))
          Debug::LogWarning("web: cannot keep resume data for {}: {}", self->url_, error);
      }
    } else {
      a.Refuse(DownloadFailure::Refused,
               "refused: HTTP status " + std::to_string(status) + " is not a video");
      return 0;
    }
    // Made only now, because the write position is settled: the kept length for a resume, 0 for a
    // new body.
    if (a.checkHash) a.hasher = std::make_unique<FileHasher>(a.fd, a.writePos, *self->jobs_);
    // A total of -1 is unknown and passes both checks; the counts below catch such a body as it
    // arrives.
    if (expected >= 0 && total >= 0 && total != expected) {
      a.Refuse(DownloadFailure::Mismatch, "mismatch: the server has " + DescribeBytes(total) +
                                              ", the content list says " + DescribeBytes(expected));
      return 0;
    }
    if (total > self->limits_.maxBytes) {
      a.Refuse(DownloadFailure::TooLarge, "too large: " + DescribeBytes(total) + ", the cap is " +
                                              DescribeBytes(self->limits_.maxBytes));
      return 0;
    }
    self->total_.store(total, std::memory_order_relaxed);
    self->received_.store(a.writePos, std::memory_order_relaxed);
  }
  // Checked before writing: with 1000 bytes expected and 900 in the file, a piece of 200 is
  // refused whole. A body of unannounced length is held to its limits only here and in the next
  // check.
  if (expected >= 0 && a.writePos + static_cast<int64_t>(length) > expected) {
    a.Refuse(DownloadFailure::Mismatch,
             "mismatch: more than the " + DescribeBytes(expected) + " the content list says");
    return 0;
  }
  if (a.writePos + static_cast<int64_t>(length) > self->limits_.maxBytes) {
    a.Refuse(DownloadFailure::TooLarge,
             "too large: past the cap of " + DescribeBytes(self->limits_.maxBytes));
    return 0;
  }
  size_t done = 0;
  while (done < length) {
    // pwrite may take only part of the piece, and a signal may interrupt it; the loop covers both.
    ssize_t n = pwrite(a.fd, data + done, length - done, static_cast<off_t>(a.writePos));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved at once, because building the strings below could change errno. A used-up quota
      // (EDQUOT) is reported like a full disk.
      int code = errno;
      a.Refuse(code == ENOSPC || code == EDQUOT ? DownloadFailure::NoSpace : DownloadFailure::Disk,
               code == ENOSPC || code == EDQUOT ? "no space left on the device"
                                                : std::string("write: ") + std::strerror(code));
      return 0;
    }
    done += static_cast<size_t>(n);
    a.writePos += n;
  }
  // Only after the write: the hasher reads these bytes back from the file.
  if (a.hasher != nullptr) a.hasher->Advance(a.writePos);
  self->received_.store(a.writePos, std::memory_order_relaxed);
  return length;
}

CurlFileDownload::CurlFileDownload(std::string url, FileDownloadTarget target,
                                   CurlDownloadLimits limits, CurlDownloadLoop& loop,
                                   std::shared_ptr<JobPool> jobs)
    : url_(std::move(url)),
      target_(std::move(target)),
      limits_(limits),
      loop_(loop),
      jobs_(std::move(jobs)) {}

CurlFileDownload::~CurlFileDownload() {
  Abort();
}

// Does nothing while a transfer runs or after one has ended. busy_ is set before Add because the
// loop's thread may begin, and even settle, the download before Add returns.
void CurlFileDownload::Start() {
  {
    std::lock_guard lock(settleMutex_);
    if (IsDone() || busy_) return;
    busy_ = true;
  }
  if (!loop_.Add(this)) {
    // Nothing was handed to the loop, so no other thread would clear busy_.
    Settle();
    FailAtOnce(DownloadFailure::Network, "cannot start the transfer: libcurl failed");
  }
}

// Reason first, done_ last: the release store publishes the two fields to a thread that sees the
// download done. Unlike Fail, this leaves the files alone, so a stopped download can be resumed.
void CurlFileDownload::FailAtOnce(DownloadFailure failure, std::string reason) {
  if (IsDone()) return;
  failure_ = failure;
  error_ = std::move(reason);
  done_.store(true, std::memory_order_release);
}

// Raises the stop flag, wakes the loop and blocks until the loop or the pool job has let go. It
// must not run on either of those for this download, as it would wait for itself.
void CurlFileDownload::Cut(DownloadFailure failure, std::string reason) {
  abort_.store(true, std::memory_order_release);
  {
    std::unique_lock lock(settleMutex_);
    if (busy_) {
      // Released so that Wake, which takes the loop's mutex, is not called with this one held.
      lock.unlock();
      loop_.Wake();
      lock.lock();
      settled_.wait(lock, [this] { return !busy_; });
    }
  }
  // The download may have ended by itself before the stop was noticed; that result stands.
  if (IsDone()) return;
  Debug::Log("web: download of {} ended: {}", url_, reason);
  FailAtOnce(failure, std::move(reason));
}

// Has to be the worker's last touch of the object, because a waiting Cut may let it be destroyed.
// Notifying under the lock keeps the waiter from returning, and settled_ from going, before
// notify_all is through.
void CurlFileDownload::Settle() {
  std::lock_guard lock(settleMutex_);
  busy_ = false;
  settled_.notify_all();
}

// A finished download gives 1 even when it failed, and an unknown total gives 0 until the end. 250
// of 1000 bytes give 0.25.
float CurlFileDownload::Progress() const {
  if (IsDone()) return 1.0f;
  int64_t total = total_.load(std::memory_order_relaxed);
  if (total <= 0) return 0.0f;
  double share =
      static_cast<double>(received_.load(std::memory_order_relaxed)) / static_cast<double>(total);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

// error_ is written on another thread and may be read only once done_ is set; until then the
// caller gets an empty string.
const std::string& CurlFileDownload::Error() const {
  static const std::string NONE;
  return IsDone() ? error_ : NONE;
}

DownloadFailure CurlFileDownload::Failure() const {
  return IsDone() ? failure_ : DownloadFailure::None;
}

// Decides whether the partial file stays for a later resume: after a network error, a stall, a cut
// or an HTTP error status it does, unless it is empty.
void CurlFileDownload::Fail(DownloadFailure failure, std::string reason) {
  if (Stopping()) return;  // Cut has the last word
  if (failure == DownloadFailure::NoSpace || failure == DownloadFailure::Disk ||
      failure == DownloadFailure::Refused || failure == DownloadFailure::TooLarge ||
      failure == DownloadFailure::Mismatch) {
    // Nothing of this body is worth keeping.
    RemovePartial();
  } else {
    std::error_code error;
    if (std::filesystem::file_size(target_.partialPath, error) == 0 && !error) RemovePartial();
  }
  Debug::Log("web: download of {} failed: {}", url_, reason);
  failure_ = failure;
  error_ = std::move(reason);
  done_.store(true, std::memory_order_release);
}

// The two files go together, as neither can be resumed without the other. Errors, a missing file
// among them, are ignored.
void CurlFileDownload::RemovePartial() {
  std::error_code ignored;
  std::filesystem::remove(target_.partialPath, ignored);
  std::filesystem::remove(target_.resumePath, ignored);
}

// True when the transfer is in the multi handle. On false the download has settled and may already
// be gone, so the caller must not touch it.
bool CurlFileDownload::Begin(CURLM* multi) {
  if (Stopping()) {
    Settle();
    return false;
  }
  // The folder is a real one of the user's (a link there would send the video elsewhere).
  std::string folder = std::filesystem::path(target_.partialPath).parent_path().string();
  if (std::string folderError;
      !folder.empty() && !DataDir::CheckFolder(folder, true, folderError)) {
    // CheckFolder reports only text, so a full disk is recognised by the system's own words for
    // it.
    bool full = folderError.find(std::strerror(ENOSPC)) != std::string::npos;
    Fail(full ? DownloadFailure::NoSpace : DownloadFailure::Disk,
         full ? "no space left on the device" : folderError);
    Settle();
    return false;
  }

  int64_t offset = 0;
  ResumeData resume;
  std::error_code sizeError;
  auto partialSize = std::filesystem::file_size(target_.partialPath, sizeError);
  // A resume needs bytes, readable resume data and the same URL. If one is lacking, an existing
  // partial file is removed and the offset stays 0.
  if (!sizeError && partialSize > 0 && ReadResume(target_.resumePath, resume) &&
      resume.url == url_) {
    offset = static_cast<int64_t>(partialSize);
  } else if (!sizeError) {
    RemovePartial();
  }
  // On false, Transfer has already recorded the failure; only settling is left.
  if (Transfer(multi, offset, resume.validator)) return true;
  Settle();
  return false;
}

// True means that a second transfer was started and the loop must keep the download. On false it
// has settled or belongs to the pool job, and the loop must let go of it.
bool CurlFileDownload::Ended(CURLM* multi, int result) {
  Outcome outcome = Conclude(multi, result);
  if (outcome == Outcome::StartOver && !Stopping()) {
    if (!startedOver_) {
      // Once: a server that answers a plain request with a piece again is refused below.
      startedOver_ = true;
      RemovePartial();
      // Back to the values of a fresh download, so Progress does not count the discarded bytes.
      received_.store(0, std::memory_order_relaxed);
      total_.store(-1, std::memory_order_relaxed);
      resumedFrom_.store(0, std::memory_order_relaxed);
      if (Transfer(multi, 0, "")) return true;
    } else {
      Fail(DownloadFailure::Refused, "refused: unasked range");
    }
  }
  if (outcome == Outcome::Complete && !Stopping()) {
    // Held here: once the job has settled, the download (and its hold on the pool) may go
    // while Run still returns.
    std::shared_ptr<JobPool> jobs = jobs_;
    // From here the job may settle the download at any moment, so no member is used after this
    // call.
    jobs->Run([this] { FinishOnPool(); });
    return false;
  }
  attempt_.reset();
  Settle();
  return false;
}

// Ends a stopped download without recording a result, which is left to Cut. The handle leaves the
// multi handle before the Attempt goes, because its callbacks and error buffer point into that.
void CurlFileDownload::Drop(CURLM* multi) {
  if (attempt_ != nullptr && attempt_->easy != nullptr) {
    curl_multi_remove_handle(multi, attempt_->easy);
    curl_easy_cleanup(attempt_->easy);
  }
  attempt_.reset();
  Settle();
}

void CurlFileDownload::FinishOnPool() {
  Attempt& a = *attempt_;
  if (!Stopping()) CheckWholeFile(a);
  // Asked again, since checking a large file takes time in which a stop may arrive.
  if (Stopping()) {
    // Cut has the last word.
  } else if (a.failure != DownloadFailure::None) {
    a.Close();
    Fail(a.failure, a.reason);
  } else {
    // The final size is known now, even if the server never announced one.
    total_.store(a.writePos, std::memory_order_relaxed);
    int fd = a.fd;
    // FinishFile closes the descriptor, so the Attempt must no longer own it.
    a.fd = -1;
    if (FinishFile(fd)) done_.store(true, std::memory_order_release);
  }
  attempt_.reset();
  Settle();
}

// Sets up one request and adds it to the multi handle. On false the failure has been recorded
// through Fail and the Attempt freed; settling is the caller's part.
bool CurlFileDownload::Transfer(CURLM* multi, int64_t offset, const std::string& validator) {
  attempt_ = std::make_unique<Attempt>();
  Attempt& a = *attempt_;
  a.offset = offset;
  a.validator = validator;
  a.checkHash = !target_.expectedSha256.empty();
  // Readable too when hashed: the hasher reads the written bytes back.
  a.fd = AtomicFile::OpenPrivate(target_.partialPath, (a.checkHash ? O_RDWR : O_WRONLY) | O_CREAT |
                                                          (offset == 0 ? O_TRUNC : 0));
  if (a.fd < 0) {
    // Saved before reset and the string building, which could change errno.
    int code = errno;
    attempt_.reset();
    Fail(code == ENOSPC ? DownloadFailure::NoSpace : DownloadFailure::Disk,
         code == ENOSPC ? "no space left on the device"
                        : "cannot open " + target_.partialPath + ": " + std::strerror(code));
    return false;
  }
  a.easy = curl_easy_init();
  if (a.easy == nullptr) {
    attempt_.reset();
    Fail(DownloadFailure::Network, "cannot start the transfer: libcurl failed");
    return false;
  }
  CURL* easy = a.easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // Lets the loop find this download again from a finished transfer's message.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorBuffer.data());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CurlFileDownloadWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CurlFileDownloadHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  SetTransferOptions(easy, {"http,https", limits_.connectTimeout, limits_.lowSpeedBytesPerSecond,
                            limits_.lowSpeedTime, limits_.maxRedirects});
  // Stops a file that is announced as too large; the write callback counts the bytes of an
  // unannounced one.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  // With 500 bytes kept this asks for "500-". If-Range makes a server that supports it send the
  // piece only while the validator still matches, and the whole file with status 200 otherwise.
  if (offset > 0) {
    a.range = std::to_string(offset) + "-";
    curl_easy_setopt(easy, CURLOPT_RANGE, a.range.c_str());
    a.headers = curl_slist_append(a.headers, ("If-Range: " + validator).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);
    Debug::Log("web: resuming {} from {} bytes", url_, offset);
  }
  if (CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
    curl_easy_cleanup(easy);
    attempt_.reset();
    Fail(DownloadFailure::Network,
         std::string("cannot start the transfer: ") + curl_multi_strerror(added));
    return false;
  }
  return true;
}

// Turns libcurl's result and the callbacks' notes into one outcome, and takes the transfer down.
// On Failed without a stop, Fail has already been called.
CurlFileDownload::Outcome CurlFileDownload::Conclude(CURLM* multi, int code) {
  Attempt& a = *attempt_;
  const auto result = static_cast<CURLcode>(code);
  CURL* easy = a.easy;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
  // Copied, because the text belongs to the handle cleaned up below.
  std::string target = effective != nullptr ? effective : "";
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  a.easy = nullptr;

  if (Stopping()) return Outcome::Failed;
  // Looked at before `result`, which is just a write error when the callback broke off. The next
  // check leaves a refusal from the callback in place for the same reason.
  if (a.startOver) return Outcome::StartOver;
  if (a.failure == DownloadFailure::None && result != CURLE_OK) {
    std::string text = a.errorBuffer[0] != '\0' ? a.errorBuffer.data() : curl_easy_strerror(result);
    // libcurl uses one code for a connect timeout and for a transfer below the low-speed limit;
    // only its message tells them apart.
    if (result == CURLE_OPERATION_TIMEDOUT && text.find("too slow") != std::string::npos) {
      a.Refuse(DownloadFailure::Stalled,
               "stalled: below " + std::to_string(limits_.lowSpeedBytesPerSecond) +
                   " bytes/s for " + std::to_string(limits_.lowSpeedTime.count()) + " s");
    } else if (result == CURLE_PARTIAL_FILE) {
      a.Refuse(DownloadFailure::CutShort, "cut short after " + DescribeBytes(a.writePos) + " of " +
                                              DescribeBytes(total_.load()));
    } else if (result == CURLE_FILESIZE_EXCEEDED) {
      a.Refuse(DownloadFailure::TooLarge,
               "too large: over the cap of " + DescribeBytes(limits_.maxBytes));
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
      a.Refuse(DownloadFailure::UnsafeRedirect,
               "unsafe redirect (only http and https are followed): " + target);
    } else if (result == CURLE_TOO_MANY_REDIRECTS) {
      a.Refuse(DownloadFailure::UnsafeRedirect, "unsafe redirect: " + text);
    } else {
      a.Refuse(DownloadFailure::Network, text);
    }
  }
  // An empty body never reaches the write callback, so the status has to be judged here too.
  if (a.failure == DownloadFailure::None) {
    if (status == 416 && a.offset > 0) {
      return Outcome::StartOver;
    } else if (status >= 400) {
      a.Refuse(DownloadFailure::HttpStatus, "HTTP status " + std::to_string(status));
    } else if (status == 206 && !a.started) {
      a.Refuse(DownloadFailure::Refused, "refused: an empty partial answer");
    } else if (!a.started || a.writePos == 0) {
      a.Refuse(DownloadFailure::Refused, "refused: the server sent an empty body");
    } else if (status != 200 && status != 206) {
      a.Refuse(DownloadFailure::Refused, "refused: HTTP status " + std::to_string(status));
    }
  }
  if (a.failure != DownloadFailure::None) {
    a.Close();
    Fail(a.failure, a.reason);
    return Outcome::Failed;
  }
  // The file work follows on the pool: the transfer is over.
  return Outcome::Complete;
}

// A file counts only when it is what the content list says it is.
void CurlFileDownload::CheckWholeFile(Attempt& a) const {
  if (target_.expectedSize >= 0 && a.writePos != target_.expectedSize) {
    a.Refuse(DownloadFailure::Mismatch, "mismatch: " + DescribeBytes(a.writePos) +
                                            " arrived, the content list says " +
                                            DescribeBytes(target_.expectedSize));
    return;
  }
  if (!a.checkHash || a.hasher == nullptr) return;
  std::string error;
  std::string digest = a.hasher->Finish(a.writePos, error);
  // An empty digest means that the hash could not be computed, which is a disk failure and not a
  // mismatch.
  if (digest.empty()) {
    a.Refuse(DownloadFailure::Disk, "cannot check the file: " + error);
    return;
  }
  // The content list may write its digest in either case.
  if (digest != Lower(target_.expectedSha256)) {
    a.Refuse(DownloadFailure::Mismatch, "mismatch: the SHA-256 of the file is " + digest +
                                            ", the content list says " + target_.expectedSha256);
  }
}

// Syncs the partial file and moves it into place, in two attempts; closes `fd`.
bool CurlFileDownload::FinishFile(int fd) {
  std::string reason;
  bool synced = false;
  DownloadFailure failure = DownloadFailure::Disk;
  for (int attempt = 0; attempt < 2 && !Stopping(); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(limits_.finishRetryDelay);
    // Synced before the rename, so the final name never stands for bytes that a power cut could
    // lose. `synced` spares the second attempt another fsync when only the rename failed.
    if (!synced && fsync(fd) != 0) {
      failure = errno == ENOSPC ? DownloadFailure::NoSpace : DownloadFailure::Disk;
      reason = failure == DownloadFailure::NoSpace ? "no space left on the device"
                                                   : std::string("fsync: ") + std::strerror(errno);
      continue;
    }
    synced = true;
    if (rename(target_.partialPath.c_str(), target_.path.c_str()) != 0) {
      reason = std::string("rename: ") + std::strerror(errno);
      continue;
    }
    close(fd);
    std::error_code ignored;
    // Only after the rename: until then the partial file may still be resumed.
    std::filesystem::remove(target_.resumePath, ignored);
    std::string folder = std::filesystem::path(target_.path).parent_path().string();
    // Makes the rename itself durable. A failure here is ignored, as the video is already in
    // place.
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }
  close(fd);
  // After a stop nothing is reported and the partial file stays; otherwise Fail removes it.
  if (!Stopping()) Fail(failure, reason);
  return false;
}
