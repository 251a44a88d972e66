#pragma once
// Web requests: GET of an http(s) or file:// URL. A request progresses in the background of
// the platform and is polled once per frame; routines wait on IsDone(). Main thread only.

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

class Web {
 public:
  virtual ~Web() = default;

  virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
  // Drives the transfers. Called by the frame, on the main thread, once per frame.
  virtual void Poll() = 0;
  // Whether new connections may be made (the script's "net off" turns this off).
  virtual void SetOnline(bool online) = 0;
};
