#pragma once
// The static file server of rhymebox-cdn: GET and HEAD of regular files below one root, with
// single byte ranges, and switches that imitate a failing CDN for tests.

#include "http_server.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct FileServerOptions {
  // Paths matching any of these (fnmatch, '*' crosses '/') answer 404.
  std::vector<std::string> fail404Globs;
  // Send this many body bytes, then nothing more while keeping the connection open.
  std::optional<uint64_t> stallAfter;
  // Only the first this many bodies of each path stall; later ones are sent whole.
  std::optional<uint64_t> stallFirst;
  // Announce the full length, send this many body bytes, then close the connection.
  std::optional<uint64_t> cutAfter;
  // Bytes per second of each body (0: as fast as the link goes).
  uint64_t rate = 0;
  // Answers a browser page of another origin may read: every answer allows any origin and
  // exposes the range and validator headers, and an OPTIONS preflight allows GET and HEAD
  // with Range and If-Range.
  bool cors = false;
  // One line per request on stderr: method, path, Range, status and body bytes sent.
  bool log = false;
};

class FileServer {
 public:
  // `root` must be an existing directory; it is resolved to its real path. Root() is empty
  // when it does not resolve, and then every request is refused.
  FileServer(const std::string& root, FileServerOptions options);

  const std::string& Root() const { return root_; }
  // Answers one GET or HEAD, or an OPTIONS preflight with `cors` (the server's handler).
  void Serve(const HttpRequest& req, HttpResponse& res);
  // Releases held (stalled) responses so that the server can stop.
  void BeginShutdown() { stopping_ = true; }

 private:
  // The real path of a regular file below the root, or a status to answer with.
  struct Resolved {
    std::string path;
    int status = 200;
  };
  Resolved Resolve(const std::string& urlPath) const;
  bool MatchesFail404(const std::string& urlPath) const;
  void Log(const HttpRequest& req, int status, uint64_t bytes) const;
  void Log(const std::string& method, const std::string& path, const std::string& range, int status,
           uint64_t bytes) const;

  std::string root_;
  FileServerOptions options_;
  std::atomic<bool> stopping_{false};
  std::mutex stalledMutex_;
  std::map<std::string, uint64_t> stalledBodies_;  // by path, under stalledMutex_
};

// The content type of a file name: .mp4 .json .png .jpg, else binary.
std::string ContentTypeOf(const std::string& path);

// A parsed single "Range: bytes=..." request against a body of `size` bytes.
struct ByteRange {
  enum class Kind { Whole, Partial, Unsatisfiable };
  Kind kind = Kind::Whole;
  uint64_t first = 0;
  uint64_t last = 0;  // inclusive
};
// An absent, unparsable or multi-range header is served whole, as HTTP allows.
ByteRange ParseRange(const std::string& header, uint64_t size);

// The validators of a file: a strong ETag from its size and modification time, and its
// modification time as an HTTP date.
std::string EntityTagOf(uint64_t size, int64_t mtimeNanoseconds);
std::string HttpDateOf(int64_t seconds);
