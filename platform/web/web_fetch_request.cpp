/*
 * Keeps the C++ half of an in-memory GET: a request lists itself under an id, hands that id to the
 * browser, and the exported functions use it to find the request when an answer comes. A started
 * request ends through Finish, which takes it off the list. The list holds plain pointers, so a
 * request must leave it before it is destroyed; the destructor sees to that through Abort.
 */
#include "platform/web/web_fetch_request.h"

#include "engine/core/main_thread.h"
#include "platform/web/web_storage_calls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>

namespace {

int nextId = 1;
// The requests the browser is working on, by id: an answer for one that is gone is dropped.
std::map<int, WebFetchRequest*>& Running() {
  static std::map<int, WebFetchRequest*> running;
  return running;
}

}  // namespace

WebFetchRequest::WebFetchRequest(std::string url, size_t maxBytes)
    : id_(nextId++), url_(std::move(url)) {
  // Listed before the start call, so that even the first answer finds the request.
  Running()[id_] = this;
  rb_web_fetch_start(id_, url_.c_str(), static_cast<double>(maxBytes));
}

// Id 0 marks a request the browser was not asked for: nextId starts at 1.
WebFetchRequest::WebFetchRequest(std::string url, std::string error)
    : id_(0), url_(std::move(url)), done_(true), error_(std::move(error)) {}

WebFetchRequest::~WebFetchRequest() {
  Abort();
}

float WebFetchRequest::Progress() const {
  if (done_) return 1.0f;
  // Without a positive total the share stays 0 until the end; 50 of 200 bytes gives 0.25.
  if (total_ <= 0) return 0.0f;
  return static_cast<float>(std::clamp(received_ / total_, 0.0, 1.0));
}

void WebFetchRequest::OnProgress(double received, double total) {
  received_ = received;
  total_ = total;
}

void WebFetchRequest::OnDone(int status, const char* error, const uint8_t* body, size_t size) {
  if (done_) return;
  // An empty error text means success; after a failure the body is not read and Bytes() stays
  // empty.
  if (error[0] == '\0') bytes_.assign(body, body + size);
  Finish(status, error);
}

void WebFetchRequest::Stop(std::string error) {
  if (done_) return;
  if (id_ != 0) rb_web_fetch_abort(id_);
  Finish(0, std::move(error));
}

void WebFetchRequest::Finish(int status, std::string error) {
  if (done_) return;
  if (id_ != 0) Running().erase(id_);
  done_ = true;
  status_ = status;
  error_ = std::move(error);
}

// Each answer of the browser wakes the frames, which look at it (the transfers are polled).
extern "C" {

EMSCRIPTEN_KEEPALIVE void rb_web_fetch_progress(int id, double received, double total) {
  auto found = Running().find(id);
  if (found != Running().end()) found->second->OnProgress(received, total);
  MainThread::Wake();
}

EMSCRIPTEN_KEEPALIVE void rb_web_fetch_done(int id, int status, const char* error,
                                            const uint8_t* body, int size) {
  auto found = Running().find(id);
  if (found != Running().end())
    found->second->OnDone(status, error, body, static_cast<size_t>(size));
  MainThread::Wake();
}
}
