/*
 * Answers HTTP requests with files from below one root directory and can deliberately slow down,
 * stall, cut or refuse answers. Serve runs a request through a fixed chain: cross-origin headers,
 * preflight, forced 404, path check, opening the file, validators, range, and last the body. The
 * body is not sent within Serve: it leaves two callbacks in the response, one that reads the file
 * piece by piece and one that logs at the end, and both share a byte counter kept alive by shared
 * pointers. The callbacks also use the server object itself, so it must outlive each response.
 * Setting stopping_ ends the waiting loops in the body callback.
 */
#include "file_server.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

namespace {

constexpr size_t READ_CHUNK_BYTES = 256 * 1024;

// Gives an empty string when the path does not resolve, for instance because a part of it does not
// exist. Callers test for empty instead of reading errno.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return {};
  return buffer;
}

bool ParseNumber(const std::string& text, uint64_t& value) {
  // Nineteen digits are at most 9999999999999999999, which is below 2^64, so the loop cannot
  // overflow and needs no check of its own. Signs and blanks fail the digit test.
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Closes the file when the response is gone, whichever way it ended.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// The Range header as a log field: "-" when there is none, no blanks inside.
std::string LogRange(const HttpRequest& req) {
  if (!req.has_header("Range")) return "-";
  std::string range = req.get_header_value("Range");
  std::replace(range.begin(), range.end(), ' ', '_');
  // A header that is present but empty is logged as two quote marks, which keeps it apart from the
  // "-" of an absent one.
  return range.empty() ? "\"\"" : range;
}

}  // namespace

std::string ContentTypeOf(const std::string& path) {
  // The last dot of the whole path counts, not of the file name alone: "/a.b/file" gives the
  // extension "b/file", which matches nothing and falls through to the binary type.
  auto dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "mp4") return "video/mp4";
  if (extension == "json") return "application/json";
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  // The browser build's page (a browser compiles WebAssembly as it arrives only when it is
  // sent as such).
  if (extension == "html") return "text/html; charset=utf-8";
  if (extension == "js") return "text/javascript";
  if (extension == "wasm") return "application/wasm";
  if (extension == "ttf") return "font/ttf";
  if (extension == "ogg") return "audio/ogg";
  if (extension == "webm") return "video/webm";
  return "application/octet-stream";
}

// Chooses between three results. For a size of 1000, "bytes=200-299" is Partial 200 to 299,
// "bytes=1000-" is Unsatisfiable, and "bytes=300-200" is Whole because its bounds are reversed. A
// result of kind Partial satisfies first <= last < size, so it covers at least one byte.
ByteRange ParseRange(const std::string& header, uint64_t size) {
  ByteRange whole;
  const std::string unit = "bytes=";
  if (header.compare(0, unit.size(), unit) != 0) return whole;
  std::string bounds = header.substr(unit.size());
  if (bounds.find(',') != std::string::npos) return whole;
  auto dash = bounds.find('-');
  if (dash == std::string::npos) return whole;
  std::string from = bounds.substr(0, dash);
  std::string to = bounds.substr(dash + 1);
  ByteRange range;
  range.kind = ByteRange::Kind::Partial;
  uint64_t a = 0;
  uint64_t b = 0;
  if (from.empty()) {
    // The last `to` bytes.
    if (!ParseNumber(to, b)) return whole;
    if (b == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    // Capping at the size avoids wrapping below zero. With a size of 1000, "-200" gives 800 to 999
    // and "-5000" gives 0 to 999.
    range.first = size - std::min(b, size);
    range.last = size - 1;
    return range;
  }
  if (!ParseNumber(from, a)) return whole;
  if (to.empty()) {
    // An open end such as "900-" becomes the largest number and is cut to size - 1 below, so with
    // a size of 1000 it means 900 to 999.
    b = UINT64_MAX;
  } else if (!ParseNumber(to, b) || b < a) {
    return whole;
  }
  // This also catches an empty file, where no first byte can exist, and it keeps size - 1 below
  // from wrapping.
  if (a >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
  range.first = a;
  range.last = std::min(b, size - 1);
  return range;
}

std::string EntityTagOf(uint64_t size, int64_t mtimeNanoseconds) {
  char text[64];
  // Both numbers are in hexadecimal, and the quotes are part of the tag: size 255 and time 16 give
  // "ff-10" in quotes. Two 16-digit numbers, the dash, the quotes and the final NUL need 36 bytes,
  // so the buffer is large enough.
  std::snprintf(text, sizeof(text), "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(mtimeNanoseconds));
  return text;
}

// Whole seconds only: two changes within one second share a date, while the tag above still tells
// them apart by nanoseconds. Second 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDateOf(int64_t seconds) {
  time_t when = static_cast<time_t>(seconds);
  struct tm utc {};
  gmtime_r(&when, &utc);
  char text[64];
  std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

FileServer::FileServer(const std::string& root, FileServerOptions options)
    : root_(RealPath(root)), options_(std::move(options)) {}

void FileServer::Log(const HttpRequest& req, int status, uint64_t bytes) const {
  Log(req.method, req.path, LogRange(req), status, bytes);
}

void FileServer::Log(const std::string& method, const std::string& path, const std::string& range,
                     int status, uint64_t bytes) const {
  if (!options_.log) return;
  // The whole line goes out in a single call, so that lines from different threads do not mix.
  std::fprintf(stderr, "rhymebox-cdn: %s %s range=%s status=%d bytes=%llu\n", method.c_str(),
               path.c_str(), range.c_str(), status, static_cast<unsigned long long>(bytes));
}

bool FileServer::MatchesFail404(const std::string& urlPath) const {
  std::string relative = urlPath.empty() ? urlPath : urlPath.substr(1);
  return std::any_of(options_.fail404Globs.begin(), options_.fail404Globs.end(),
                     [&](const std::string& glob) {
                       return fnmatch(glob.c_str(), urlPath.c_str(), 0) == 0 ||
                              fnmatch(glob.c_str(), relative.c_str(), 0) == 0;
                     });
}

FileServer::Resolved FileServer::Resolve(const std::string& urlPath) const {
  // An unresolved root would make every path absolute: nothing is served then.
  if (root_.empty() || root_[0] != '/') return {"", 403};
  // req.path is already percent-decoded, so an encoded "%2e%2e" arrives here as "..".
  if (urlPath.empty() || urlPath[0] != '/') return {"", 400};
  // The path is rebuilt segment by segment, which drops empty and "." segments: "/a//b/./c"
  // becomes the root plus "/a/b/c". A ".." is refused even where it would stay below the root, as
  // in "/a/../b".
  std::string joined = root_;
  size_t start = 1;
  while (start <= urlPath.size()) {
    size_t end = urlPath.find('/', start);
    if (end == std::string::npos) end = urlPath.size();
    std::string segment = urlPath.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == ".." || segment.find('\0') != std::string::npos) return {"", 403};
    joined += "/" + segment;
  }
  std::string real = RealPath(joined);
  if (real.empty()) return {"", 404};
  // A symbolic link may point anywhere: only what really lies below the root is served.
  if (real != root_ && real.compare(0, root_.size() + 1, root_ + "/") != 0) return {"", 403};
  struct stat info {};
  if (stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {"", 404};
  return {real, 200};
}

void FileServer::Serve(const HttpRequest& req, HttpResponse& res) {
  bool hasRange = req.has_header("Range");
  std::string rangeHeader = req.get_header_value("Range");
  // Set before any early return, so that error answers carry these headers too and a page can read
  // their status.
  if (options_.cors) {
    res.set_header("Access-Control-Allow-Origin", "*");
    res.set_header("Access-Control-Expose-Headers",
                   "Content-Range, ETag, Content-Length, Last-Modified, Accept-Ranges");
  }
  if (req.method == "OPTIONS") {
    // A preflight: the same answer for every path, as it says nothing about the files.
    res.status = 204;
    res.set_header("Allow", "GET, HEAD, OPTIONS");
    res.set_header("Access-Control-Allow-Methods", "GET, HEAD");
    res.set_header("Access-Control-Allow-Headers", "Range, If-Range");
    res.set_header("Access-Control-Max-Age", "600");
    Log(req, res.status, 0);
    return;
  }
  res.set_header("Accept-Ranges", "bytes");

  // Tested before the disk is touched, so a forced 404 looks the same whether or not the file
  // exists.
  if (MatchesFail404(req.path)) {
    res.status = 404;
    res.set_content("Not Found\n", "text/plain");
    Log(req, res.status, 0);
    return;
  }
  Resolved resolved = Resolve(req.path);
  if (resolved.status != 200) {
    res.status = resolved.status;
    res.set_content(resolved.status == 403   ? "Forbidden\n"
                    : resolved.status == 400 ? "Bad Request\n"
                                             : "Not Found\n",
                    "text/plain");
    Log(req, res.status, 0);
    return;
  }
  // The body callback keeps a share of this, so the file stays open after Serve returns and closes
  // with the last copy of the callback. The early returns close it as well.
  auto file = std::make_shared<OpenFile>();
  file->fd = open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // Asks the open descriptor and not the path again: size, validators and body then belong to the
  // same file even if the path is replaced meanwhile.
  if (file->fd < 0 || fstat(file->fd, &info) != 0) {
    res.status = 404;
    res.set_content("Not Found\n", "text/plain");
    Log(req, res.status, 0);
    return;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  const std::string etag = EntityTagOf(
      size, static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
  const std::string lastModified = HttpDateOf(info.st_mtim.tv_sec);
  res.set_header("ETag", etag);
  res.set_header("Last-Modified", lastModified);
  // A range that is conditional on a validator that has changed: the whole new file.
  if (hasRange && req.has_header("If-Range")) {
    std::string condition = req.get_header_value("If-Range");
    // The condition must equal the tag or the date character for character. Otherwise the Range is
    // ignored and the client gets a 200 with everything, not a piece that does not fit what it
    // already holds.
    if (condition != etag && condition != lastModified) hasRange = false;
  }
  ByteRange range = hasRange ? ParseRange(rangeHeader, size) : ByteRange{};
  if (range.kind == ByteRange::Kind::Unsatisfiable) {
    res.status = 416;
    res.set_header("Content-Range", "bytes */" + std::to_string(size));
    Log(req, res.status, 0);
    return;
  }
  uint64_t first = 0;
  uint64_t length = size;
  if (range.kind == ByteRange::Kind::Partial) {
    first = range.first;
    // Both ends are inclusive, so 200 to 299 is 100 bytes.
    length = range.last - range.first + 1;
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                        std::to_string(range.last) + "/" + std::to_string(size));
  } else {
    res.status = 200;
  }
  // Only an empty file served whole gets here. There is no body to send, so the line is logged now
  // and no callbacks are set.
  if (length == 0) {
    res.set_content("", ContentTypeOf(resolved.path));
    Log(req, res.status, 0);
    return;
  }

  std::optional<uint64_t> stallAfter = options_.stallAfter;
  if (stallAfter && options_.stallFirst) {
    std::lock_guard lock(stalledMutex_);
    // Compares the count from before this response: with stallFirst at 2, the first two see 0 and
    // 1 and stall, the third sees 2 and does not. The key is the resolved path, so links to the
    // same file share one count.
    if (stalledBodies_[resolved.path]++ >= *options_.stallFirst) stallAfter.reset();
  }
  // Shared by the provider and the releaser that logs the response once it has ended.
  struct Sent {
    uint64_t bytes = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  };
  auto sent = std::make_shared<Sent>();
  const int status = res.status;
  // `offset` counts the body bytes already sent in this response.
  res.set_content_provider(
      length, ContentTypeOf(resolved.path),
      [this, file, first, sent, stallAfter](size_t offset, size_t left, BodySink& sink) {
        size_t chunk = std::min(left, READ_CHUNK_BYTES);
        if (options_.rate > 0) {
          // Tenths of a second at the rate, and no faster than the rate overall.
          chunk = std::min<uint64_t>(chunk, std::max<uint64_t>(1, options_.rate / 10));
          // Measured from the start of the response and not from the previous piece, so delays do
          // not add up. At 1000000 bytes per second, offset 500000 is due after half a second. The
          // sleeps are at most 20 ms so that a shutdown is noticed soon.
          auto due = sent->start + std::chrono::microseconds(offset * 1000000 / options_.rate);
          while (!stopping_ && std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                due - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
          }
          if (stopping_) return false;
        }
        if (stallAfter && offset >= *stallAfter) {
          // Silence with the connection open, until the program stops.
          while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return false;
        }
        if (options_.cutAfter && offset >= *options_.cutAfter) return false;  // closes
        // Ends the piece exactly at the limit: with stallAfter at 100000 and offset 0, a piece of
        // 262144 shrinks to 100000. The subtractions here cannot wrap, because offsets at or past
        // either limit have returned above.
        if (stallAfter) chunk = std::min<uint64_t>(chunk, *stallAfter - offset);
        if (options_.cutAfter) chunk = std::min<uint64_t>(chunk, *options_.cutAfter - offset);
        std::vector<char> buffer(chunk);
        // The offset counts within the body, so the start of the range is added: with a range from
        // 200, offset 100 reads at byte 300. A short read is fine, as the next call goes on from
        // what was really sent.
        ssize_t got = pread(file->fd, buffer.data(), chunk, static_cast<off_t>(first + offset));
        if (got <= 0) return false;  // the file shrank or failed: end the connection
        if (!sink.write(buffer.data(), static_cast<size_t>(got))) return false;
        sent->bytes += static_cast<uint64_t>(got);
        return true;
      },
      [this, method = req.method, path = req.path, range = LogRange(req), sent, status](bool) {
        Log(method, path, range, status, sent->bytes);
      });
}
