/*
 * Fetches URLs into memory without blocking the caller, and hands downloads that go to disk to a
 * separate loop. A GET for a file URL becomes an open descriptor that is read slice by slice; any
 * other becomes a libcurl easy handle inside one shared multi handle. Neither moves unless Poll is
 * called, which advances both kinds and collects what has ended. Started requests sit in running_
 * until Finish takes them out, frees their handle and marks them done; requests that fail to start
 * are marked done directly and never enter the list. Downloads are only watched through weak
 * references, so that they can be counted and cut.
 */
#include "platform/desktop/curl_web.h"

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "platform/desktop/curl_download_loop.h"
#include "platform/desktop/curl_file_download.h"
#include "platform/desktop/curl_transfer_options.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>

namespace {

bool IsFileUrl(const std::string& url) {
  static constexpr std::string_view SCHEME = "file:";
  if (url.size() < SCHEME.size()) return false;
  return std::equal(SCHEME.begin(), SCHEME.end(), url.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// Either path is set and error is empty, or error says why there is no path.
struct UrlParts {
  std::string path;
  std::string error;
};

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Strings from curl_url_get belong to the caller and must go back through curl_free, not delete or
// free.
struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// The local path of a file:// URL, percent-decoded. Only the local host is accepted.
UrlParts ParseFileUrl(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (handle == nullptr) return {"", "Out of memory"};
  if (CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0);
      code != CURLUE_OK) {
    return {"", std::string("Bad file URL (") + curl_url_strerror(code) + "): " + url};
  }
  // A URL without a host part makes this call fail or yields an empty name; both count as local.
  char* raw = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &raw, 0) == CURLUE_OK) {
    CurlString host(raw);
    std::string_view name = host ? host.get() : "";
    if (!name.empty() && name != "localhost" && name != "127.0.0.1") {
      return {"", "A file URL must name a local file: " + url};
    }
  }
  // The first string has been freed with `host` by now. Cleared so that `path` can't take
  // ownership of that old pointer if the next call fails without setting it.
  raw = nullptr;
  // Decoding refuses an encoded NUL, so the path cannot be cut short.
  CURLUcode code = curl_url_get(handle.get(), CURLUPART_PATH, &raw, CURLU_URLDECODE);
  CurlString path(raw);
  if (code != CURLUE_OK || path == nullptr) {
    return {"", std::string("Bad file URL (") + curl_url_strerror(code) + "): " + url};
  }
  return {path.get(), ""};
}

// curl_global_init is meant to run once per process, so further CurlWeb objects skip it. A failure
// is only logged; requests then fail on their own when their handles can't be made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
      Debug::LogError("web: curl_global_init failed: {}", curl_easy_strerror(code));
  });
}

}  // namespace

// One GET. Owned by whoever holds it; CurlWeb keeps a reference while the transfer runs.
class CurlWebRequest : public WebRequest {
 public:
  CurlWebRequest(CurlWeb* owner, std::string url, size_t maxBytes)
      : owner_(owner), url_(std::move(url)), maxBytes_(maxBytes) {}
  // Covers only the descriptor. A request with a live easy_ is still held by running_, so it can't
  // get here before Finish has freed the handle.
  ~CurlWebRequest() override {
    if (fd_ >= 0) close(fd_);
  }

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  // A finished request reports 1 even if it failed, so callers must check Error as well. While the
  // size is unknown the share stays 0. With 250 of 1000 bytes held it is 0.25.
  float Progress() const override {
    if (done_) return 1.0f;
    if (expectedBytes_ <= 0) return 0.0f;
    double share = static_cast<double>(bytes_.size()) / static_cast<double>(expectedBytes_);
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
  }
  const std::string& Error() const override { return error_; }
  int32_t ResponseCode() const override { return responseCode_; }
  // Holds a partial body until the request is done, and nothing after a failure.
  const std::vector<uint8_t>& Bytes() const override { return bytes_; }

  void Abort() override {
    if (done_) return;
    if (owner_ != nullptr) {
      owner_->Finish(*this, "Aborted");  // may drop the last reference to this: return at once
      return;
    }
    // Reached only without an owner, when there is no list entry or handle to release.
    MarkDone("Aborted");
  }

  // The last step of every request, whether it succeeded, failed or never started; an empty error
  // means success. It doesn't touch easy_, so a network transfer must go through Finish, which
  // frees the handle first.
  void MarkDone(std::string error) {
    done_ = true;
    error_ = std::move(error);
    // Swapping with an empty vector gives the memory back at once, where clear() would keep the
    // capacity for as long as the caller holds the request.
    if (!error_.empty()) {
      // A failed body is never handed out half-filled.
      std::vector<uint8_t>().swap(bytes_);
    }
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
    // From here on the request no longer refers to CurlWeb, so the caller may keep it after
    // CurlWeb is gone.
    owner_ = nullptr;
  }

  // A new response starts (the first, or the target of a redirect).
  void OnStatusLine() {
    // Drops what an earlier response left behind and has the size looked up again, so that the
    // body and the progress belong to the last response only.
    bytes_.clear();
    sized_ = false;
    expectedBytes_ = -1;
  }

  std::string TooLarge() const {
    return "Larger than the " + std::to_string(maxBytes_) + " bytes allowed";
  }

  // Called by libcurl inside curl_multi_perform. Returning less than `size` ends the transfer.
  size_t OnBody(const char* data, size_t size) {
    // An exception must not travel through libcurl's C frames, so allocation failures become a
    // message and a short return here.
    try {
      // Done at the first piece of each response, when the headers are complete. A server that
      // announces 1000 bytes against a limit of 500 is refused before anything is allocated.
      if (!sized_) {
        sized_ = true;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0) {
          expectedBytes_ = length;
          if (static_cast<uint64_t>(length) > maxBytes_) {
            writeError_ = TooLarge();
            return 0;
          }
          // The whole body is held in memory: one allocation of the announced size, so the
          // buffer is never grown by copying.
          bytes_.reserve(static_cast<size_t>(length));
        }
      }
      // Needed even after the check above, because a response may announce no length. The held
      // size never exceeds maxBytes_, so the subtraction can't wrap, whereas adding could when the
      // limit is the largest size_t. With a limit of 10 and 8 bytes held, a piece of 3 is refused
      // because 3 > 2.
      if (size > maxBytes_ - bytes_.size()) {
        writeError_ = TooLarge();
        return 0;
      }
      // Same element type on both sides, so this is one memmove.
      const auto* from = reinterpret_cast<const uint8_t*>(data);
      bytes_.insert(bytes_.end(), from, from + size);
      return size;
    } catch (const std::bad_alloc&) {
      writeError_ = "Out of memory for a body of " + std::to_string(expectedBytes_) + " bytes";
      return 0;
    } catch (const std::length_error&) {
      writeError_ = "Body too large to hold in memory";
      return 0;
    }
  }

  // Null once the request is done.
  CurlWeb* owner_ = nullptr;
  std::string url_;
  // The largest body this request may hold.
  size_t maxBytes_;
  bool done_ = false;
  std::string error_;
  // Set when libcurl reports the transfer finished. Stays 0 for file reads and for requests ended
  // before that.
  int32_t responseCode_ = 0;
  std::vector<uint8_t> bytes_;
  // The announced or measured body size, or -1 while unknown.
  int64_t expectedBytes_ = -1;
  // Whether the current response's length has been looked up; reset by each status line.
  bool sized_ = false;
  // A network transfer.
  CURL* easy_ = nullptr;
  // libcurl writes into this during the transfer, so it must live as long as easy_ does.
  std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
  // Why OnBody stopped the transfer. libcurl itself would report just a write error, so
  // CollectFinished prefers this text.
  std::string writeError_;
  // A file:// read.
  int fd_ = -1;
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  return static_cast<CurlWebRequest*>(user)->OnBody(data, size * count);
}

// Called once per header line. Status lines are recognised by their "HTTP/" prefix, and the full
// length is returned because a shorter count would abort the transfer.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  size_t length = size * count;
  if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    static_cast<CurlWebRequest*>(user)->OnStatusLine();
  }
  return length;
}

}  // namespace

CurlWeb::CurlWeb(CurlWebLimits limits)
    : limits_(limits), loop_(std::make_unique<CurlDownloadLoop>()) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) Debug::LogError("web: curl_multi_init failed; every request will fail");
}

// The order matters: Cut waits for each download to settle while loop_ still exists, and every
// easy handle must leave multi_ before multi_ is cleaned up. Each Finish removes the last entry of
// running_, so the loop ends.
CurlWeb::~CurlWeb() {
  for (const auto& held : downloads_) {
    if (auto download = held.lock())
      download->Cut(DownloadFailure::Aborted, "cancelled: the program is shutting down");
  }
  while (!running_.empty()) Finish(*running_.back(), "Cancelled: the program is shutting down");
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> CurlWeb::Get(const std::string& url) {
  return GetAtMost(url, std::numeric_limits<size_t>::max());
}

// Always returns a request, never null; one that can't start comes back already done with its
// error. Exactly maxBytes is still allowed.
std::shared_ptr<WebRequest> CurlWeb::GetAtMost(const std::string& url, size_t maxBytes) {
  auto request = std::make_shared<CurlWebRequest>(this, url, maxBytes);
  if (IsFileUrl(url)) {
    UrlParts parts = ParseFileUrl(url);
    if (!parts.error.empty()) {
      request->MarkDone(parts.error);
      return request;
    }
    // Non-blocking open so that a FIFO cannot hang the frame; anything but a regular file
    // is refused below.
    int fd = open(parts.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      request->MarkDone("Couldn't open file " + parts.path + ": " + std::strerror(errno));
      return request;
    }
    // The check uses the open descriptor rather than the path, so it describes the very file that
    // will be read.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd);
      request->MarkDone("Not a regular file: " + parts.path);
      return request;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
      close(fd);
      request->MarkDone(request->TooLarge());
      return request;
    }
    // The request owns the descriptor from here, so the failure below needs no close of its own:
    // MarkDone does it.
    request->fd_ = fd;
    request->expectedBytes_ = info.st_size;
    try {
      request->bytes_.reserve(static_cast<size_t>(info.st_size));
    } catch (const std::exception&) {
      request->MarkDone("Out of memory for a file of " + std::to_string(info.st_size) + " bytes");
      return request;
    }
    // Nothing has been read yet; the first slice comes with the next Poll. An empty file also
    // takes this way and finishes there.
    running_.push_back(request);
    return request;
  }
  // Checked after the file branch, so local files can be read while the network is off.
  if (!online_) {
    request->MarkDone("Cannot connect to host: the network is off");
    return request;
  }
  StartNetwork(request);
  return request;
}

// Downloads that nobody holds any more can't be locked and aren't counted.
size_t CurlWeb::GetDownloadingCount() const {
  size_t count = 0;
  for (const auto& held : downloads_) {
    if (auto download = held.lock(); download && !download->IsDone()) ++count;
  }
  return count;
}

// Never returns null: a refused download comes back already ended by FailAtOnce and isn't added to
// downloads_, since there is nothing to cut later.
std::shared_ptr<FileDownload> CurlWeb::Download(const std::string& url, FileDownloadTarget target) {
  CurlDownloadLimits limits;
  limits.connectTimeout = limits_.connectTimeout;
  limits.lowSpeedBytesPerSecond = limits_.lowSpeedBytesPerSecond;
  limits.lowSpeedTime = limits_.lowSpeedTime;
  limits.maxRedirects = limits_.maxRedirects;
  limits.maxBytes = limits_.maxDownloadBytes;
  auto download =
      std::make_shared<CurlFileDownload>(url, std::move(target), limits, *loop_, Jobs::Shared());
  // Entries are weak and outlive their downloads, so dead ones are swept here to keep the list
  // from growing with every call.
  std::erase_if(downloads_, [](const auto& held) { return held.expired(); });
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) {
    Debug::LogWarning("web: refused to download {}: not an http or https URL", url);
    download->FailAtOnce(DownloadFailure::Refused, "refused: not an http or https URL");
    return download;
  }
  if (!online_) {
    download->FailAtOnce(DownloadFailure::Network, "cannot connect to host: the network is off");
    return download;
  }
  download->Start();
  downloads_.push_back(download);
  return download;
}

void CurlWeb::StartNetwork(const std::shared_ptr<CurlWebRequest>& request) {
  // Without a multi handle no easy handle is made, so both failures share the branch below.
  CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    request->MarkDone("Cannot start the transfer: libcurl failed to initialise");
    return;
  }
  CurlWebRequest* raw = request.get();
  raw->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, raw->url_.c_str());
  // Lets CollectFinished get from a finished easy handle back to its request. The raw pointers
  // given to libcurl stay valid because running_ holds the request until Finish has removed the
  // handle.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer_.data());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
  SetTransferOptions(easy,
                     {"http,https,file", limits_.connectTimeout, limits_.lowSpeedBytesPerSecond,
                      limits_.lowSpeedTime, limits_.maxRedirects});
  // Makes a status of 400 or above fail the transfer, so an error page is never delivered as the
  // body.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    // The handle was not added and the request is not in running_, so it is freed here rather than
    // by Finish.
    curl_easy_cleanup(easy);
    raw->easy_ = nullptr;
    request->MarkDone(std::string("Cannot start the transfer: ") + curl_multi_strerror(added));
    return;
  }
  running_.push_back(request);
}

// File reads come first and don't need libcurl, so they work even if multi_ could not be created.
// The budget is checked after a pass, so each call makes at least one and may run over by the
// length of the last. Finished transfers are collected before any exit from the loop.
void CurlWeb::Poll() {
  ReadFileSlices();
  if (multi_ == nullptr) return;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int stillRunning = 0;
    CURLMcode code = curl_multi_perform(multi_, &stillRunning);
    if (code != CURLM_OK)
      Debug::LogWarning("web: curl_multi_perform: {}", curl_multi_strerror(code));
    CollectFinished();
    if (stillRunning == 0) break;
    if (std::chrono::steady_clock::now() - start >= limits_.pollBudget) break;
    // Go round again only while data is already waiting.
    int ready = 0;
    if (curl_multi_poll(multi_, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) break;
  }
}

void CurlWeb::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlWebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
    if (request == nullptr) continue;
    CURLcode result = message->data.result;
    long status = 0;
    curl_easy_getinfo(request->easy_, CURLINFO_RESPONSE_CODE, &status);
    request->responseCode_ = static_cast<int32_t>(status);
    std::string error;
    // The most specific reason wins: our own refusal in OnBody, then a redirect to another scheme,
    // then libcurl's detailed text, then its general one. A 302 to an ftp URL, for instance,
    // arrives as an unsupported protocol with status 302.
    if (result != CURLE_OK) {
      if (!request->writeError_.empty()) {
        error = request->writeError_;
      } else if (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
        char* target = nullptr;
        // By now the effective URL is the refused target.
        curl_easy_getinfo(request->easy_, CURLINFO_EFFECTIVE_URL, &target);
        error = std::string("Redirect refused (only http and https are followed): ") +
                (target != nullptr ? target : "unknown target");
      } else if (request->errorBuffer_[0] != '\0') {
        error = request->errorBuffer_.data();
      } else {
        error = curl_easy_strerror(result);
      }
      Debug::Log("web: GET {} failed: {}", request->url_, error);
    }
    // Finish invalidates `message`; the loop reads the next one afresh.
    Finish(*request, std::move(error));
  }
}

void CurlWeb::ReadFileSlices() {
  // Copy: Finish removes entries.
  std::vector<std::shared_ptr<CurlWebRequest>> reads;
  for (const auto& request : running_) {
    if (request->fd_ >= 0) reads.push_back(request);
  }
  // The copies also keep each request alive while it is being read, even when Finish drops it from
  // running_.
  for (const auto& request : reads) ReadFileSlice(*request);
}

// Reads at most one slice up to the expected size, then checks for the end of the file. With
// slices of 1000 bytes, a file of 2500 takes three calls of 1000, 1000 and 500, and the third goes
// on to the check below.
void CurlWeb::ReadFileSlice(CurlWebRequest& request) {
  auto& bytes = request.bytes_;
  const size_t old = bytes.size();
  const size_t expected = static_cast<size_t>(std::max<int64_t>(request.expectedBytes_, 0));
  if (old < expected) {
    // Never past the size reserved at open: growing the buffer would copy the whole body.
    const size_t want = std::min(limits_.fileSliceBytes, expected - old);
    bytes.resize(old + want);
    size_t got = 0;
    while (got < want) {
      ssize_t n = read(request.fd_, bytes.data() + old + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Saved at once, because the calls that follow may change errno.
        int error = errno;
        bytes.resize(old + got);
        Finish(request, "Couldn't read " + request.url_ + ": " + std::strerror(error));
        return;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    // Cuts off the zero-filled tail that resize added but read did not fill.
    bytes.resize(old + got);
    if (got < want) {
      Finish(request, "File ended early (it shrank while being read): " + request.url_);
      return;
    }
    if (bytes.size() < expected) return;
  }
  // At the size seen at open: the read is done unless the file has grown since.
  std::array<uint8_t, 64 * 1024> probe;
  // Loops only to retry an interrupted read. Data found here is appended and the expected size
  // raised to match, so the next call skips the slice part and probes again, until a read returns
  // 0 and the request finishes.
  for (;;) {
    ssize_t n = read(request.fd_, probe.data(), probe.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Finish(request, "Couldn't read " + request.url_ + ": " + std::strerror(errno));
    } else if (n == 0) {
      Finish(request, "");
    } else {
      // Growth counts against the limit too; the size check at open only covered the size at that
      // time.
      if (static_cast<size_t>(n) > request.maxBytes_ - bytes.size()) {
        Finish(request, request.TooLarge());
        return;
      }
      try {
        bytes.insert(bytes.end(), probe.data(), probe.data() + n);
        request.expectedBytes_ = static_cast<int64_t>(bytes.size());
      } catch (const std::exception&) {
        Finish(request, "Out of memory while reading " + request.url_);
      }
    }
    return;
  }
}

// The one way out for a request in running_. It must not be called while iterating over running_,
// as it erases from it, and the caller must not use `request` afterwards unless it holds a
// reference itself.
void CurlWeb::Finish(CurlWebRequest& request, std::string error) {
  auto it = std::find_if(running_.begin(), running_.end(),
                         [&](const auto& held) { return held.get() == &request; });
  // Keeps the request alive until this returns, even if nobody else holds it.
  std::shared_ptr<CurlWebRequest> keep;
  if (it != running_.end()) {
    keep = std::move(*it);
    running_.erase(it);
  }
  if (request.easy_ != nullptr) {
    // An easy handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi_, request.easy_);
    curl_easy_cleanup(request.easy_);
    request.easy_ = nullptr;
  }
  request.MarkDone(std::move(error));
}

// Going offline ends network requests and cuts downloads, waiting for each to settle; file reads
// go on. Coming back online only lets new ones start and revives nothing.
void CurlWeb::SetOnline(bool online) {
  if (online_ == online) return;
  online_ = online;
  Debug::Log("web: network {}", online ? "on" : "off");
  if (online) return;
  // Collected first because Finish changes running_. The raw pointers hold, since each request
  // stays in the list until its own Finish.
  std::vector<CurlWebRequest*> network;
  for (const auto& request : running_) {
    if (request->easy_ != nullptr) network.push_back(request.get());
  }
  for (CurlWebRequest* request : network) Finish(*request, "Connection lost: the network is off");
  for (const auto& held : downloads_) {
    if (auto download = held.lock())
      download->Cut(DownloadFailure::Network, "connection lost: the network is off");
  }
}
