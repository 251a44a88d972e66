#pragma once
// The HTTP/1.1 layer of rhymebox-cdn: GET and HEAD only, built to stay up under slow or greedy
// clients. One thread waits on every connection at once (epoll) and reads request heads into
// a buffer of at most MAX_HEAD_BYTES; a head must arrive within HEAD_SECONDS of its first
// byte, and a kept-alive connection may idle IDLE_SECONDS between requests, else it is
// dropped. Only a complete head goes to one of the workers, which writes the answer; so idle
// or dawdling connections (hundreds of them) never hold a worker, and a new GET is served at
// once. Any other method is answered 405 without its body being read (OPTIONS too, unless
// the server is told to pass it on, for cross-origin preflights); a head that is too large or
// has too many headers 431; a request with a body 400.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpRequest {
  std::string method;
  // The path, percent-decoded, without the query.
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  bool keepAlive = true;

  bool has_header(std::string_view name) const;
  // The first header of that name (any case), or "".
  std::string get_header_value(std::string_view name) const;
};

// Where a streamed body goes; false when the client is gone.
class BodySink {
 public:
  virtual ~BodySink() = default;
  virtual bool write(const char* data, size_t size) = 0;
};

struct HttpResponse {
  // Called with the body bytes sent so far and those left; false ends the connection.
  using Provider = std::function<bool(size_t offset, size_t left, BodySink& sink)>;

  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  uint64_t length = 0;
  Provider provider;
  // Called once the answer has ended, however it ended (true when it was sent whole).
  std::function<void(bool)> done;

  void set_header(const std::string& name, const std::string& value);
  bool has_header(std::string_view name) const;
  void set_content(std::string content, const std::string& type);
  void set_content_provider(uint64_t size, const std::string& type, Provider provide,
                            std::function<void(bool)> finished);
};

enum class HeadStatus { Ok, Incomplete, Bad, TooLarge, MethodNotAllowed, HasBody };

// Parses the request head at the start of `buffer` (up to and with its empty line).
// Incomplete while the empty line has not come yet; `headBytes` is the head's length when Ok.
// GET and HEAD pass, and OPTIONS with `acceptOptions`; any other method is MethodNotAllowed.
HeadStatus ParseRequestHead(std::string_view buffer, HttpRequest& request, size_t& headBytes,
                            bool acceptOptions = false);

struct HttpServerLimits {
  static constexpr size_t MAX_HEAD_BYTES = 16 * 1024;
  static constexpr size_t MAX_HEADERS = 64;
  double headSeconds = 10.0;
  double idleSeconds = 5.0;
  size_t workers = 32;
  // Connections held at once; more are closed as they come.
  size_t maxConnections = 2000;
  // A blocked write to a client that reads nothing gives up after this.
  int writeTimeoutSeconds = 30;
  // OPTIONS requests (without a body) go to the handler instead of being refused.
  bool acceptOptions = false;
};

class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

  HttpServer(Handler handler, HttpServerLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1:`port` (0: any free port). The port, or -1.
  int Bind(int port);
  // Serves until Stop(). False when it could not start.
  bool Listen();
  // Any thread (a signal waiter): makes Listen return once the workers are done.
  void Stop();

 private:
  struct Connection;
  void Loop();
  void Work();
  void Serve(Connection& connection);
  bool Answer(Connection& connection, const HttpRequest& request, HttpResponse& response);

  Handler handler_;
  HttpServerLimits limits_;
  int listen_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  struct Shared;
  Shared* shared_;
};
