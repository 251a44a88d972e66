#include "platform/fake/fake_web.h"

#include <algorithm>

class FakeWebRequest : public WebRequest {
 public:
  explicit FakeWebRequest(std::string url) : url_(std::move(url)) {}

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  float Progress() const override {
    if (done_) return 1.0f;
    if (expected_ == 0) return 0.0f;
    return static_cast<float>(bytes_.size()) / static_cast<float>(expected_);
  }
  const std::string& Error() const override { return error_; }
  int32_t ResponseCode() const override { return code_; }
  const std::vector<uint8_t>& Bytes() const override { return bytes_; }
  void Abort() override { Finish("Aborted", 0); }

  void Finish(std::string error, int32_t code) {
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
    code_ = code;
    if (!error_.empty()) bytes_.clear();
  }

  std::string url_;
  bool done_ = false;
  std::string error_;
  int32_t code_ = 0;
  std::vector<uint8_t> bytes_;
  size_t expected_ = 0;
};

void FakeWeb::Respond(const std::string& url, std::vector<uint8_t> body, size_t sliceBytes) {
  Answer& answer = answers_[url];
  answer.body = std::move(body);
  answer.sliceBytes = sliceBytes;
  answer.error.clear();
}

void FakeWeb::Respond(const std::string& url, const std::string& body, size_t sliceBytes) {
  Respond(url, std::vector<uint8_t>(body.begin(), body.end()), sliceBytes);
}

void FakeWeb::Fail(const std::string& url, const std::string& error) {
  Answer& answer = answers_[url];
  answer.body.clear();
  answer.error = error;
}

void FakeWeb::Hold(const std::string& url) {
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

void FakeWeb::Poll() {
  auto running = running_;
  for (const auto& request : running) {
    auto it = answers_.find(request->url_);
    if (it == answers_.end()) {
      request->Finish("The requested URL returned error: 404", 404);
    } else if (it->second.held) {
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
  for (const auto& request : running_) request->Finish("Connection lost: the network is off", 0);
  running_.clear();
}
