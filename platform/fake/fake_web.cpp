/*
 * Serves scripted answers to web requests and file downloads without a network. Get() and
 * Download() register the work, and each Poll() looks up the URL's answer and delivers one slice,
 * until the body is complete or the answer fails; a URL with no answer ends as a 404. Answers are
 * read at poll time, so they can still be scripted after the request was made. SetOnline(false)
 * ends all running work at once.
 */
#include "platform/fake/fake_web.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

class FakeWebRequest : public WebRequest {
 public:
  explicit FakeWebRequest(std::string url) : url_(std::move(url)) {}

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  float Progress() const override {
    if (done_) return 1.0f;
    // expected_ is set when the first slice is delivered; before that the division would be by
    // zero.
    if (expected_ == 0) return 0.0f;
    return static_cast<float>(bytes_.size()) / static_cast<float>(expected_);
  }
  const std::string& Error() const override { return error_; }
  int32_t ResponseCode() const override { return code_; }
  const std::vector<uint8_t>& Bytes() const override { return bytes_; }
  void Abort() override { Finish("Aborted", 0); }

  void Finish(std::string error, int32_t code) {
    // The first ending wins: an abort isn't overwritten by a later answer.
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
    code_ = code;
    // A failed request exposes no partial body.
    if (!error_.empty()) bytes_.clear();
  }

  std::string url_;
  bool done_ = false;
  std::string error_;
  int32_t code_ = 0;
  std::vector<uint8_t> bytes_;
  size_t expected_ = 0;
};

// Keeps its bytes on disk and only counts them here; Size() and Progress() come from that count.
class FakeFileDownload : public FileDownload {
 public:
  FakeFileDownload(std::string url, FileDownloadTarget target)
      : url_(std::move(url)), target_(std::move(target)) {}

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  float Progress() const override {
    if (done_) return 1.0f;
    if (expected_ == 0) return 0.0f;
    return static_cast<float>(written_) / static_cast<float>(expected_);
  }
  const std::string& Error() const override { return error_; }
  DownloadFailure Failure() const override { return failure_; }
  int64_t Size() const override { return static_cast<int64_t>(written_); }
  // Each download starts from nothing: the first slice truncates an older partial file.
  int64_t ResumedFrom() const override { return 0; }
  void Abort() override { Finish(DownloadFailure::Aborted, "aborted"); }

  void Finish(DownloadFailure failure, std::string error) {
    if (done_) return;
    done_ = true;
    failure_ = failure;
    error_ = std::move(error);
  }

  std::string url_;
  FileDownloadTarget target_;
  bool done_ = false;
  DownloadFailure failure_ = DownloadFailure::None;
  std::string error_;
  size_t written_ = 0;
  size_t expected_ = 0;
};

void FakeWeb::Respond(const std::string& url, std::vector<uint8_t> body, size_t sliceBytes) {
  Answer& answer = answers_[url];
  answer.body = std::move(body);
  answer.sliceBytes = sliceBytes;
  // An empty error marks success. A hold on the URL is left in place.
  answer.error.clear();
}

void FakeWeb::Respond(const std::string& url, const std::string& body, size_t sliceBytes) {
  Respond(url, std::vector<uint8_t>(body.begin(), body.end()), sliceBytes);
}

void FakeWeb::Fail(const std::string& url, const std::string& error, DownloadFailure failure) {
  Answer& answer = answers_[url];
  answer.body.clear();
  // Must not be empty: Poll() takes an empty error as a normal answer, with the body just cleared.
  // `failure` is used by downloads only.
  answer.error = error;
  answer.failure = failure;
}

void FakeWeb::Hold(const std::string& url) {
  // Creates an entry if the URL has none, so it no longer ends as a 404, even after Release().
  answers_[url].held = true;
}

void FakeWeb::Release(const std::string& url) {
  answers_[url].held = false;
}

std::shared_ptr<WebRequest> FakeWeb::Get(const std::string& url) {
  requested_.push_back(url);
  auto request = std::make_shared<FakeWebRequest>(url);
  if (!online_) {
    request->Finish("Cannot connect to host: the network is off", 0);
    return request;
  }
  running_.push_back(request);
  return request;
}

std::shared_ptr<FileDownload> FakeWeb::Download(const std::string& url, FileDownloadTarget target) {
  requested_.push_back(url);
  auto download = std::make_shared<FakeFileDownload>(url, std::move(target));
  // Checked before the network state, so another scheme is refused offline too. The match is
  // case-sensitive.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    download->Finish(DownloadFailure::Refused, "refused: not an http or https URL");
  } else if (!online_) {
    download->Finish(DownloadFailure::Network, "cannot connect to host: the network is off");
  } else {
    // Poll() reaches it through a weak reference, so dropping the returned handle abandons the
    // download.
    downloads_.push_back(download);
  }
  return download;
}

void FakeWeb::PollDownload(FakeFileDownload& download) {
  auto it = answers_.find(download.url_);
  if (it == answers_.end()) {
    download.Finish(DownloadFailure::HttpStatus, "HTTP status 404");
    return;
  }
  const Answer& answer = it->second;
  if (answer.held) return;
  if (!answer.error.empty()) {
    download.Finish(answer.failure, answer.error);
    return;
  }
  // Differs from a web request, which completes with code 200 on an empty body.
  if (answer.body.empty()) {
    download.Finish(DownloadFailure::Refused, "refused: the server sent an empty body");
    return;
  }
  const auto& target = download.target_;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target.partialPath).parent_path(),
                                      ignored);
  download.expected_ = answer.body.size();
  // A slice size of 0 means the whole body. With 10 bytes and slices of 4, three polls write 4, 4
  // and 2.
  size_t slice = answer.sliceBytes == 0 ? answer.body.size() : answer.sliceBytes;
  size_t take = std::min(slice, answer.body.size() - download.written_);
  std::ofstream out(target.partialPath,
                    std::ios::binary | (download.written_ == 0 ? std::ios::trunc : std::ios::app));
  out.write(reinterpret_cast<const char*>(answer.body.data() + download.written_),
            static_cast<std::streamsize>(take));
  // Closed before the check because close() flushes, and a failed write may show up only then.
  out.close();
  if (!out) {
    std::filesystem::remove(target.partialPath, ignored);
    download.Finish(DownloadFailure::Disk, "write: cannot write " + target.partialPath);
    return;
  }
  download.written_ += take;
  if (download.written_ < answer.body.size()) return;
  // Moved only once the body is complete, so a partly written file stays under partialPath.
  if (std::rename(target.partialPath.c_str(), target.path.c_str()) != 0) {
    std::filesystem::remove(target.partialPath, ignored);
    download.Finish(DownloadFailure::Disk, "rename: cannot move " + target.partialPath);
    return;
  }
  download.Finish(DownloadFailure::None, "");
}

void FakeWeb::Poll() {
  auto downloads = downloads_;
  for (const auto& held : downloads) {
    if (auto download = held.lock()) {
      if (!download->IsDone()) PollDownload(*download);
    }
  }
  std::erase_if(downloads_, [](const auto& held) {
    auto download = held.lock();
    return download == nullptr || download->IsDone();
  });
  // Iterates over a copy because finished requests are erased from running_ inside the loop.
  auto running = running_;
  for (const auto& request : running) {
    auto it = answers_.find(request->url_);
    if (it == answers_.end()) {
      request->Finish("The requested URL returned error: 404", 404);
    } else if (it->second.held) {
      // Stays in running_ with the bytes it has, to go on after Release().
      continue;
    } else if (!it->second.error.empty()) {
      request->Finish(it->second.error, 0);
    } else {
      const Answer& answer = it->second;
      request->expected_ = answer.body.size();
      size_t have = request->bytes_.size();
      size_t slice = answer.sliceBytes == 0 ? answer.body.size() : answer.sliceBytes;
      size_t take = std::min(slice, answer.body.size() - have);
      request->bytes_.insert(request->bytes_.end(), answer.body.begin() + have,
                             answer.body.begin() + have + take);
      if (request->bytes_.size() < answer.body.size()) continue;
      request->Finish("", 200);
    }
    running_.erase(std::find(running_.begin(), running_.end(), request));
  }
}

void FakeWeb::SetOnline(bool online) {
  online_ = online;
  if (online) return;
  // Ends running work here without waiting for Poll(). Going online again doesn't revive it.
  for (const auto& request : running_) request->Finish("Connection lost: the network is off", 0);
  running_.clear();
  for (const auto& held : downloads_) {
    if (auto download = held.lock())
      download->Finish(DownloadFailure::Network, "connection lost: the network is off");
  }
  downloads_.clear();
}
