// The CDN server's request heads: whatever arrives, a head is refused or parsed into a GET or
// HEAD of a path without NUL, within the size and header caps, and never past its buffer.

#include "fuzz/fuzz_support.h"
#include "tools/cdn/http_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string buffer = fuzz::Text(data, size);
  HttpRequest request;
  size_t headBytes = 0;
  HeadStatus status = ParseRequestHead(buffer, request, headBytes);
  if (status == HeadStatus::Incomplete) {
    fuzz::Check(buffer.size() < HttpServerLimits::MAX_HEAD_BYTES,
                "a buffer at the cap is never waited on");
  }
  if (status != HeadStatus::Ok) return 0;
  fuzz::Check(headBytes > 0 && headBytes <= buffer.size(), "the head lies in the buffer");
  fuzz::Check(headBytes <= HttpServerLimits::MAX_HEAD_BYTES, "the head is within its cap");
  fuzz::Check(request.method == "GET" || request.method == "HEAD", "only GET and HEAD pass");
  fuzz::Check(!request.path.empty() && request.path[0] == '/', "the path is absolute");
  fuzz::Check(request.path.find('\0') == std::string::npos, "the path holds no NUL");
  fuzz::Check(request.headers.size() <= HttpServerLimits::MAX_HEADERS, "headers are capped");
  fuzz::Check(
      !request.has_header("Content-Length") || request.get_header_value("Content-Length") == "0",
      "a request with a body never passes");
  return 0;
}
