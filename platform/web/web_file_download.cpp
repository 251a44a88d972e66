/*
 * Follows a download that the browser carries out: Start lists the object under its id and passes
 * the paths and limits over, and the exported functions route the answers back by that id. A
 * response begins, its bytes and progress follow, the finished file is checked, and done closes
 * the download. The bytes feed only the digest here; storing them is the browser's part. Finish
 * takes the object off the list, so answers that come after a Cut find nothing and are dropped.
 */
#include "platform/web/web_file_download.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/web/web_storage_calls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// The browser's side names the failures by these numbers (web_downloads.js, FAILURE).
static_assert(static_cast<int>(DownloadFailure::NoSpace) == 1 &&
              static_cast<int>(DownloadFailure::Mismatch) == 9 &&
              static_cast<int>(DownloadFailure::Aborted) == 11);

int nextId = 1;
std::map<int, WebFileDownload*>& Running() {
  static std::map<int, WebFileDownload*> running;
  return running;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string DescribeBytes(int64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

}  // namespace

WebFileDownload::WebFileDownload(std::string url, FileDownloadTarget target,
                                 WebDownloadLimits limits)
    : id_(nextId++), url_(std::move(url)), target_(std::move(target)), limits_(limits) {}

WebFileDownload::~WebFileDownload() {
  Abort();
}

void WebFileDownload::Start() {
  // A second Start, or one after Cut, does nothing, so an id goes to the browser at most once.
  if (started_ || done_) return;
  started_ = true;
  Running()[id_] = this;
  // Only whether a digest is expected goes over, as 1 or 0; the comparison itself is made in
  // CheckWholeFile.
  rb_web_download_start(
      id_, url_.c_str(), target_.path.c_str(), target_.partialPath.c_str(),
      target_.resumePath.c_str(), static_cast<double>(target_.expectedSize),
      target_.expectedSha256.empty() ? 0 : 1, static_cast<double>(limits_.maxBytes),
      static_cast<double>(limits_.lowSpeedBytesPerSecond), limits_.lowSpeedSeconds);
}

void WebFileDownload::Cut(DownloadFailure failure, std::string reason) {
  if (done_) return;
  // Before Start the browser knows nothing of this id, so there is nothing to abort. Finish serves
  // both cases, since erasing an unlisted id has no effect.
  if (started_) rb_web_download_abort(id_);
  Debug::Log("web: download of {} ended: {}", url_, reason);
  Finish(failure, std::move(reason));
}

float WebFileDownload::Progress() const {
  if (done_) return 1.0f;
  if (total_ <= 0) return 0.0f;
  double share = static_cast<double>(received_) / static_cast<double>(total_);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void WebFileDownload::OnBegin(double kept, double total) {
  // The digest starts anew because the kept bytes of a resumed file are hashed again before the
  // new ones. With 400 of 1000 bytes kept, Progress begins at 0.4.
  hash_.Reset();
  resumedFrom_ = static_cast<int64_t>(kept);
  received_ = resumedFrom_;
  total_ = static_cast<int64_t>(total);
}

std::string WebFileDownload::CheckWholeFile(double size) {
  const int64_t bytes = static_cast<int64_t>(size);
  // A negative expected size turns this check off. It comes before the digest, so a file of the
  // wrong length is refused by its length alone.
  if (target_.expectedSize >= 0 && bytes != target_.expectedSize) {
    return "mismatch: " + DescribeBytes(bytes) + " arrived, the content list says " +
           DescribeBytes(target_.expectedSize);
  }
  if (target_.expectedSha256.empty()) return "";
  std::string digest = hash_.HexDigest();
  // The listed digest is lowered for the comparison only; the message quotes it as it was given.
  if (digest == Lower(target_.expectedSha256)) return "";
  return "mismatch: the SHA-256 of the file is " + digest + ", the content list says " +
         target_.expectedSha256;
}

void WebFileDownload::OnDone(int failure, const char* reason, double size) {
  if (done_) return;
  received_ = static_cast<int64_t>(size);
  if (failure == 0) {
    // The final size replaces the announced total, which may have been unknown.
    total_ = received_;
  } else {
    Debug::Log("web: download of {} failed: {}", url_, reason);
  }
  // The number becomes a DownloadFailure by a plain cast, so both sides must keep the same
  // numbering; the assert above pins three of the values.
  Finish(static_cast<DownloadFailure>(failure), reason);
}

void WebFileDownload::Finish(DownloadFailure failure, std::string reason) {
  Running().erase(id_);
  done_ = true;
  failure_ = failure;
  error_ = std::move(reason);
}

// Each answer of the browser wakes the frames, which look at it (the transfers are polled).
extern "C" {

EMSCRIPTEN_KEEPALIVE void rb_web_download_begin(int id, double kept, double total) {
  auto found = Running().find(id);
  if (found != Running().end()) found->second->OnBegin(kept, total);
  MainThread::Wake();
}

EMSCRIPTEN_KEEPALIVE void rb_web_download_progress(int id, double received) {
  auto found = Running().find(id);
  if (found != Running().end()) found->second->OnProgress(received);
  MainThread::Wake();
}

EMSCRIPTEN_KEEPALIVE void rb_web_download_bytes(int id, const uint8_t* data, int size) {
  auto found = Running().find(id);
  // No wake here: the bytes change only the digest, which no getter shows.
  if (found != Running().end()) found->second->OnBytes(data, static_cast<size_t>(size));
}

// The reason the finished file is refused, "" when it may be moved into place. The text
// stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* rb_web_download_check(int id, double size) {
  static std::string reason;
  auto found = Running().find(id);
  // An id that is no longer listed gets a non-empty reason, so the file of an ended download is
  // refused too.
  reason = found != Running().end() ? found->second->CheckWholeFile(size) : "aborted";
  return reason.c_str();
}

EMSCRIPTEN_KEEPALIVE void rb_web_download_done(int id, int failure, const char* reason,
                                               double size) {
  auto found = Running().find(id);
  if (found != Running().end()) found->second->OnDone(failure, reason, size);
  MainThread::Wake();
}
}
