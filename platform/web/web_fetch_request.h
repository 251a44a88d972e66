#pragma once
// A GET into memory through the browser's fetch(). The browser answers between frames; the
// getters read what it last reported. Main thread only (the page has no other).

#include "platform/web.h"

#include <cstddef>
#include <string>

class WebFetchRequest : public WebRequest {
 public:
  // Starts at once; `maxBytes` bounds the body (larger ends with an error).
  WebFetchRequest(std::string url, size_t maxBytes);
  // Ends with `error` without asking the browser (a refused URL, the network off).
  WebFetchRequest(std::string url, std::string error);
  ~WebFetchRequest() override;
  WebFetchRequest(const WebFetchRequest&) = delete;
  WebFetchRequest& operator=(const WebFetchRequest&) = delete;

  const std::string& Url() const override { return url_; }
  bool IsDone() const override { return done_; }
  float Progress() const override;
  const std::string& Error() const override { return error_; }
  int32_t ResponseCode() const override { return status_; }
  const std::vector<uint8_t>& Bytes() const override { return bytes_; }
  void Abort() override { Stop("Aborted"); }
  // Ends a running request with `error` (the network going off).
  void Cut(const std::string& error) { Stop(error); }

  // From the browser's side (web_downloads.js through the exported functions).
  void OnProgress(double received, double total);
  void OnDone(int status, const char* error, const uint8_t* body, size_t size);

 private:
  // Tells the browser to stop, then ends.
  void Stop(std::string error);
  void Finish(int status, std::string error);

  const int id_;
  const std::string url_;
  bool done_ = false;
  int32_t status_ = 0;
  double received_ = 0;
  double total_ = -1;
  std::string error_;
  std::vector<uint8_t> bytes_;
};
