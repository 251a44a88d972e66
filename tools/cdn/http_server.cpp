/*
 * Serves HTTP/1.x on the loopback address with one epoll thread and a pool of blocking workers.
 * The loop accepts connections, collects request heads and refuses bad ones itself; a complete
 * head sends its connection through the work queue to a worker, which calls the handler and writes
 * the answer. A connection that stays alive returns through a second queue, with an eventfd waking
 * the loop. Each connection has one owner at a time, so its fields need no lock; the mutex guards
 * the queues and the count of open connections. Bind must come before Listen, which blocks until
 * Stop is called.
 */
#include "http_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long an error answer is given to reach the client before the connection closes, and
// how much of what the client still sends meanwhile is read (and thrown away).
constexpr auto CLOSING_TIME = std::chrono::seconds(1);
constexpr size_t CLOSING_DISCARD_BYTES = 256 * 1024;

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because tolower is undefined for negative values, which a plain
           // char above 127 may be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Checks methods and header names. Blanks are not in the set, so "Host : x" is refused for the
// blank before its colon.
bool IsToken(std::string_view text) {
  static constexpr std::string_view EXTRA = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || EXTRA.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes a path; false for a malformed escape or an encoded NUL.
bool DecodePath(std::string_view raw, std::string& path) {
  path.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      path += raw[i];
      continue;
    }
    // Two more characters must follow the percent sign, so "%4" at the end of the path is
    // malformed.
    if (i + 2 >= raw.size()) return false;
    int high = HexValue(raw[i + 1]);
    int low = HexValue(raw[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    // "%2F" gives 2 * 16 + 15 = 47, a slash, which is then no different from a slash sent plainly.
    // Decoding runs once: "%252e" becomes "%2e" and stays so.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// Repeats until everything is handed to the kernel, since one send may take only a part. It
// expects a blocking socket: EAGAIN counts as failure, which is also how the send timeout set in
// Serve ends a transfer. MSG_NOSIGNAL turns a closed peer into an error return where SIGPIPE would
// end the process.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SetBlocking(int fd, bool blocking) {
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// A file descriptor limit high enough for every connection allowed.
void RaiseDescriptorLimit(size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // An ordinary process may raise its soft limit only up to the hard one. The limit is never
  // lowered, and a failure here is not reported.
  rlim_t target = std::min<rlim_t>(limit.rlim_max, wanted);
  if (limit.rlim_cur < target) {
    limit.rlim_cur = target;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

class SocketSink : public BodySink {
 public:
  explicit SocketSink(int fd) : fd_(fd) {}
  bool write(const char* data, size_t size) override {
    if (!SendAll(fd_, data, size)) return false;
    // Counts complete writes only. Answer uses the count both as the next offset and to know when
    // the body is finished; after a failed write it no longer matters, as the connection is
    // closed.
    sent += size;
    return true;
  }
  size_t sent = 0;

 private:
  int fd_;
};

}  // namespace

bool HttpRequest::has_header(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return EqualNoCase(header.first, name); });
}

// Returns the first match when a header is repeated, and the same empty string for an absent and
// an empty header; has_header tells those two apart.
std::string HttpRequest::get_header_value(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualNoCase(key, name)) return value;
  }
  return "";
}

// Replaces a header of the same name in any letter case, so setting one twice sends it once, with
// the later value.
void HttpResponse::set_header(const std::string& name, const std::string& value) {
  for (auto& header : headers) {
    if (EqualNoCase(header.first, name)) {
      header.second = value;
      return;
    }
  }
  headers.emplace_back(name, value);
}

bool HttpResponse::has_header(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return EqualNoCase(header.first, name); });
}

void HttpResponse::set_content(std::string content, const std::string& type) {
  // The length is taken from the stored body, after the move, because the parameter's content is
  // no longer defined then.
  body = std::move(content);
  length = body.size();
  provider = nullptr;
  set_header("Content-Type", type);
}

// Stores the callbacks without running them. The provider is called during Answer until `size`
// bytes are sent, and `finished` once afterwards, with true if the whole answer went out. For a
// HEAD the provider is never called, but `finished` still is.
void HttpResponse::set_content_provider(uint64_t size, const std::string& type, Provider provide,
                                        std::function<void(bool)> finished) {
  body.clear();
  length = size;
  provider = std::move(provide);
  done = std::move(finished);
  set_header("Content-Type", type);
}

// Parses from the start of the buffer on each call and keeps no state between calls, so the loop
// simply calls it again when more bytes have come. The request and headBytes may be used only
// after Ok; with other results the request can be half filled.
HeadStatus ParseRequestHead(std::string_view buffer, HttpRequest& request, size_t& headBytes,
                            bool acceptOptions) {
  request = HttpRequest{};
  headBytes = 0;
  size_t start = 0;
  bool first = true;
  bool http10 = false;
  bool hasConnection = false;
  while (true) {
    size_t end = buffer.find('\n', start);
    if (end == std::string_view::npos) {
      // Without a line end the head may still be on its way, unless the buffer has already reached
      // the limit; then waiting for more would be pointless.
      return buffer.size() >= HttpServerLimits::MAX_HEAD_BYTES ? HeadStatus::TooLarge
                                                               : HeadStatus::Incomplete;
    }
    if (end + 1 > HttpServerLimits::MAX_HEAD_BYTES) return HeadStatus::TooLarge;
    std::string_view line = buffer.substr(start, end - start);
    // Lines may end in CR LF or in a bare LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (first) {
      first = false;
      size_t space = line.find(' ');
      // In "GET /a HTTP/1.1" the blanks are at 3 and 6, so the target is the 2 characters between
      // them and the version is the rest. A further blank ends up in the version and fails the
      // comparison below.
      size_t second = space == std::string_view::npos ? space : line.find(' ', space + 1);
      if (second == std::string_view::npos) return HeadStatus::Bad;
      request.method = std::string(line.substr(0, space));
      if (!IsToken(request.method)) return HeadStatus::Bad;
      // Known from the first line: nothing more of such a request is read.
      if (request.method != "GET" && request.method != "HEAD" &&
          !(acceptOptions && request.method == "OPTIONS"))
        return HeadStatus::MethodNotAllowed;
      std::string_view target = line.substr(space + 1, second - space - 1);
      std::string_view version = line.substr(second + 1);
      if (version == "HTTP/1.0") {
        http10 = true;
      } else if (version != "HTTP/1.1") {
        return HeadStatus::Bad;
      }
      if (target.empty() || target.front() != '/') return HeadStatus::Bad;
      if (std::any_of(target.begin(), target.end(),
                      [](unsigned char c) { return c < 0x21 || c == 0x7f; }))
        return HeadStatus::Bad;
      // The query is cut off before decoding, so that an encoded question mark stays in the path:
      // "/a%3Fb?x=1" becomes "/a?b".
      target = target.substr(0, target.find_first_of("?#"));
      if (!DecodePath(target, request.path)) return HeadStatus::Bad;
      continue;
    }
    // The empty line ends the head. As the very first line it does not get here, since it has no
    // blanks and was refused above.
    if (line.empty()) break;
    if (line.front() == ' ' || line.front() == '\t') return HeadStatus::Bad;  // folded
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return HeadStatus::Bad;
    if (request.headers.size() >= HttpServerLimits::MAX_HEADERS) return HeadStatus::TooLarge;
    request.headers.emplace_back(std::string(line.substr(0, colon)),
                                 std::string(Trim(line.substr(colon + 1))));
    // References into the vector's last element, valid only until the next header is added.
    const auto& [name, value] = request.headers.back();
    if (EqualNoCase(name, "Connection")) {
      hasConnection = true;
      if (EqualNoCase(value, "close")) request.keepAlive = false;
      if (EqualNoCase(value, "keep-alive")) request.keepAlive = true;
    } else if (EqualNoCase(name, "Transfer-Encoding")) {
      // Bodies are not read anywhere here. If such a request were accepted, its body bytes would
      // be taken for the next request on the connection.
      return HeadStatus::HasBody;
    } else if (EqualNoCase(name, "Content-Length") && value != "0") {
      return HeadStatus::HasBody;
    }
  }
  // HTTP/1.0 closes after each answer unless the client asked for keep-alive in a Connection
  // header; HTTP/1.1 needs no such header to stay open.
  if (http10 && !(hasConnection && request.keepAlive)) request.keepAlive = false;
  // Points just past the empty line. Bytes beyond it belong to the next request, and Serve leaves
  // them in the buffer.
  headBytes = start;
  return HeadStatus::Ok;
}

// Held by one unique_ptr that moves between the loop's map, the work queue, a worker and the
// returned queue. Destroying it closes the socket, so code that closes the socket earlier must set
// fd to -1.
struct HttpServer::Connection {
  int fd = -1;
  std::string buffer;
  // Serves three waits in turn: the idle time between requests, the time for a complete head, and
  // the short linger after a refusal. It is checked only while the loop holds the connection.
  Clock::time_point deadline;
  bool started = false;  // a byte of the current head has come
  bool closing = false;  // an error answer is out; what still comes is thrown away
  size_t discarded = 0;
  HttpRequest request;
  size_t headBytes = 0;
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

struct HttpServer::Shared {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::unique_ptr<Connection>> work;      // complete heads, for the workers
  std::deque<std::unique_ptr<Connection>> returned;  // kept alive, for the loop
  // Goes up on accept and down when the loop or a worker gives a connection up. A hand-over
  // between the two leaves it unchanged.
  size_t open = 0;                                   // connections held, anywhere
};

HttpServer::HttpServer(Handler handler, HttpServerLimits limits)
    : handler_(std::move(handler)), limits_(limits), shared_(new Shared) {}

// Listen must have returned before this runs, since the loop and the workers use everything
// released here.
HttpServer::~HttpServer() {
  if (listen_ >= 0) ::close(listen_);
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
  delete shared_;
}

// Returns the port really bound, or -1 on failure. With port 0 the kernel picks a free one, and
// getsockname is what finds out which.
int HttpServer::Bind(int port) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return -1;
  int on = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Loopback only: other machines cannot connect directly.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_, 512) != 0) {
    return -1;
  }
  socklen_t size = sizeof address;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// The flag is set before the wake-ups, so whoever wakes sees it. Requests still in the work queue
// are not answered. A handler that is already running is not interrupted; it has to end by itself
// before Listen can return.
void HttpServer::Stop() {
  stopping_ = true;
  if (wake_ >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
  }
  shared_->ready.notify_all();
}

bool HttpServer::Listen() {
  // The extra 64 leave room for descriptors that are not client sockets, such as the listening
  // socket, epoll, the eventfd and files opened by handlers.
  RaiseDescriptorLimit(limits_.maxConnections + 64);
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (listen_ < 0 || epoll_ < 0 || wake_ < 0) return false;
  for (int fd : {listen_, wake_}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  }
  std::vector<std::thread> workers;
  for (size_t i = 0; i < limits_.workers; ++i) workers.emplace_back([this] { Work(); });
  // The loop runs on the calling thread. Only after it ends are the workers woken and joined, so
  // no thread of the server is left when Listen returns true.
  Loop();
  shared_->ready.notify_all();
  for (std::thread& worker : workers) worker.join();
  return true;
}

void HttpServer::Loop() {
  // Connections the loop owns, by descriptor. No other thread touches this map, so it needs no
  // lock.
  std::map<int, std::unique_ptr<Connection>> waiting;
  auto seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  auto drop = [&](int fd) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    // Erasing destroys the connection and closes its socket, so it comes after the removal from
    // epoll. References to the connection are dead from here on.
    waiting.erase(fd);
    std::lock_guard lock(shared_->mutex);
    --shared_->open;
  };
  auto watch = [&](std::unique_ptr<Connection> connection) {
    // Level-triggered, so bytes that arrived while a worker held the connection are reported as
    // soon as it is watched again.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection->fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->fd, &event);
    waiting[connection->fd] = std::move(connection);
  };
  // An answer the loop gives itself: sent while it fits the socket, then the connection
  // lingers a moment so the client can read it.
  auto refuse = [&](Connection& connection, int status) {
    // The send that follows is tried once and never waits, because a slow client must not hold up
    // the loop. Only the sending side is shut down then: closing with unread input could reset the
    // connection and lose the answer.
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    if (status == 405) answer += "Allow: GET, HEAD\r\n";
    answer += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(connection.fd, SHUT_WR);
    connection.closing = true;
    connection.buffer.clear();
    connection.buffer.shrink_to_fit();
    connection.deadline = Clock::now() + CLOSING_TIME;
  };
  // Reads what the client sent; the connection goes to a worker once its head is complete.
  auto consider = [&](Connection& connection) {
    // After an Ok the connection belongs to a worker, which may already have destroyed it, so
    // callers must not touch their reference once this returns.
    HeadStatus status = ParseRequestHead(connection.buffer, connection.request,
                                         connection.headBytes, limits_.acceptOptions);
    switch (status) {
      case HeadStatus::Incomplete:
        return;
      case HeadStatus::Ok: {
        int fd = connection.fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        // Taken off epoll and out of the map before it is queued. Otherwise the loop and a worker
        // could read the same socket at once.
        std::unique_ptr<Connection> ready = std::move(waiting[fd]);
        waiting.erase(fd);
        {
          std::lock_guard lock(shared_->mutex);
          shared_->work.push_back(std::move(ready));
        }
        shared_->ready.notify_one();
        return;
      }
      case HeadStatus::TooLarge:
        return refuse(connection, 431);
      case HeadStatus::MethodNotAllowed:
        return refuse(connection, 405);
      case HeadStatus::Bad:
      case HeadStatus::HasBody:
        return refuse(connection, 400);
    }
  };

  std::vector<epoll_event> events(256);
  while (!stopping_) {
    // The 100 ms limit lets deadlines and the stop flag be checked even when nothing arrives. An
    // interrupted wait returns -1, and the event loop below is then skipped.
    int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
    auto now = Clock::now();
    for (int i = 0; i < count; ++i) {
      int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wake_) {
        uint64_t value = 0;
        // One read clears the counter however many workers have written. It comes before the swap:
        // a connection returned after the swap writes again and wakes the loop once more, so none
        // is forgotten.
        [[maybe_unused]] ssize_t n = ::read(wake_, &value, sizeof value);
        std::deque<std::unique_ptr<Connection>> back;
        {
          std::lock_guard lock(shared_->mutex);
          back.swap(shared_->returned);
        }
        for (auto& connection : back) {
          Connection& raw = *connection;
          // Left-over bytes are the start of a next request that was already read. Epoll will not
          // report them again, so they are parsed at once here, under the head deadline and not
          // the idle one.
          raw.started = !raw.buffer.empty();
          raw.deadline = now + seconds(raw.started ? limits_.headSeconds : limits_.idleSeconds);
          watch(std::move(connection));
          if (raw.started) consider(raw);
        }
        continue;
      }
      if (fd == listen_) {
        // Accepts until the queue is empty, which the non-blocking listening socket reports as an
        // error.
        while (true) {
          int client = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (client < 0) break;
          {
            std::lock_guard lock(shared_->mutex);
            // Above the limit a client is closed without an answer. The loop goes on accepting, so
            // that the refused ones do not pile up in the queue.
            if (shared_->open >= limits_.maxConnections) {
              ::close(client);
              continue;
            }
            ++shared_->open;
          }
          int on = 1;
          ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          auto connection = std::make_unique<Connection>();
          connection->fd = client;
          // Until its first byte, a new connection is an idle one.
          connection->deadline = now + seconds(limits_.headSeconds);
          watch(std::move(connection));
        }
        continue;
      }
      auto found = waiting.find(fd);
      if (found == waiting.end()) continue;
      Connection& connection = *found->second;
      char chunk[4096];
      bool gone = false;
      while (true) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
          gone = true;
          break;
        }
        if (connection.closing) {
          connection.discarded += static_cast<size_t>(n);
          if (connection.discarded > CLOSING_DISCARD_BYTES) gone = true;
          if (gone) break;
          continue;
        }
        if (!connection.started) {
          connection.started = true;
          // Set at the first byte and not renewed by later ones, so a client sending one byte at a
          // time still has to finish within headSeconds.
          connection.deadline = now + seconds(limits_.headSeconds);
        }
        // Never more than the largest head (and a byte to tell it is too large).
        size_t room = HttpServerLimits::MAX_HEAD_BYTES + 1 - connection.buffer.size();
        connection.buffer.append(chunk, std::min(room, static_cast<size_t>(n)));
        if (connection.buffer.size() > HttpServerLimits::MAX_HEAD_BYTES) break;
      }
      if (gone) {
        drop(fd);
        continue;
      }
      if (!connection.closing) consider(connection);
    }
    // Slow heads, idle keep-alives and lingering refusals end here.
    std::vector<int> late;
    for (const auto& [fd, connection] : waiting) {
      if (now >= connection->deadline) late.push_back(fd);
    }
    for (int fd : late) drop(fd);
  }
  // The sockets themselves are closed when the map goes out of scope.
  for (auto& [fd, connection] : waiting) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void HttpServer::Work() {
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(shared_->mutex);
      // The condition is tested under the mutex, so spurious wake-ups do no harm. A stop takes
      // precedence over queued work.
      shared_->ready.wait(lock, [this] { return stopping_ || !shared_->work.empty(); });
      if (stopping_) return;
      connection = std::move(shared_->work.front());
      shared_->work.pop_front();
    }
    Serve(*connection);
    // Serve sets fd to -1 after an incomplete answer, and such a connection must not go back to
    // the loop.
    bool keep = !stopping_ && connection->request.keepAlive && connection->fd >= 0;
    std::lock_guard lock(shared_->mutex);
    if (keep) {
      // Queued before the eventfd is written, so the loop finds the connection when it wakes. From
      // here on it belongs to the loop.
      shared_->returned.push_back(std::move(connection));
      uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    } else {
      --shared_->open;
    }
  }
}

void HttpServer::Serve(Connection& connection) {
  // The loop needs non-blocking sockets, while a worker may simply wait for a slow client. The
  // timeout applies to each send and not to the whole answer, so a long download may go on as long
  // as it makes progress.
  SetBlocking(connection.fd, true);
  timeval timeout{limits_.writeTimeoutSeconds, 0};
  ::setsockopt(connection.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  HttpResponse response;
  handler_(connection.request, response);
  bool whole = Answer(connection, connection.request, response);
  // Called for failed answers too, and before the response is destroyed, so its callback can still
  // report how much was sent.
  if (response.done) response.done(whole);
  // Removes the answered head only: with a head of 120 bytes in a buffer of 300, the remaining 180
  // start the next request.
  connection.buffer.erase(0, connection.headBytes);
  // The full length has already been announced, so closing early is the only way left to tell the
  // client that the body is incomplete.
  if (!whole) {
    ::close(connection.fd);
    connection.fd = -1;
    return;
  }
  SetBlocking(connection.fd, false);
}

// Returns true only if everything due was sent. Content-Length and Connection are added here from
// the response and the request, so a handler that set them as well would send them twice.
bool HttpServer::Answer(Connection& connection, const HttpRequest& request,
                        HttpResponse& response) {
  std::string head =
      "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  // A 204 has no body and carries no length.
  if (response.status != 204) head += "Content-Length: " + std::to_string(response.length) + "\r\n";
  head += request.keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (!SendAll(connection.fd, head.data(), head.size())) return false;
  // A HEAD gets the same headers as a GET, including the length of the body it does not receive.
  if (request.method != "GET" || response.length == 0) return true;
  if (!response.provider) return SendAll(connection.fd, response.body.data(), response.body.size());
  SocketSink sink(connection.fd);
  while (sink.sent < response.length) {
    // Each call gets the offset reached and the bytes still due. A provider must write something
    // or return false; returning true without writing would repeat the same call for ever.
    if (!response.provider(sink.sent, response.length - sink.sent, sink)) return false;
  }
  return true;
}
