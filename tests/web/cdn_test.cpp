// The local demo CDN, run as the real program.

#include "platform/desktop/curl_web.h"

#include "tests/platform/temp_dir.h"
#include "tests/web/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs the CDN program as a separate process over a throwaway folder and checks what it answers on
// loopback connections. The shared fixture lays out a served root with a 5000-byte video and a
// small JSON file, a secret beside that root, and a link inside it that leads to the secret. A
// test starts CdnProcess with its switches, confirms a positive Port() before connecting, and then
// talks to it through httplib, CurlWeb or RawClient, whose requests are written out as bytes. The
// CdnProcess objects are locals of the tests, so they are gone before TearDown deletes the folder
// they serve.
class CdnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable buffer. The
    // pointer it returns leads into that same string, and base takes its copy before the string
    // goes.
    std::string pattern = (fs::temp_directory_path() / "rhymebox-cdn-XXXXXX").string();
    base = mkdtemp(pattern.data());
    root = base / "root";
    fs::create_directories(root / "videos");
    // The letters repeat every 26 bytes, so a slice shows where it was taken: offset 10 starts
    // with 'k', and offset 4990 with 'y', since 4990 % 26 = 24.
    for (int i = 0; i < 5000; ++i) video += static_cast<char>('a' + i % 26);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // a CDN starts.
    std::ofstream(root / "videos" / "rhyme.mp4", std::ios::binary) << video;
    std::ofstream(root / "list.json") << "{}";
    std::ofstream(base / "secret.txt") << "secret";
    // The target comes first, the link second. The link's own path lies inside the root, so
    // comparing path text would let it through; it has to be resolved to be refused.
    fs::create_symlink(base / "secret.txt", root / "escape.txt");
  }
  // remove_all deletes a symbolic link itself and does not follow it.
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
  fs::path root;
  std::string video;
};

TEST_F(CdnTest, AnnouncesItsPortServesRangesAndExitsCleanlyOnSigterm) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();
  // The program prints the resolved folder, which differs from root where the temporary directory
  // is itself reached through a link.
  EXPECT_EQ(cdn.FirstLine(), "rhymebox-cdn: serving " + fs::canonical(root).string() +
                                 " on http://127.0.0.1:" + std::to_string(cdn.Port()) + "\n");

  httplib::Client client("127.0.0.1", cdn.Port());
  auto whole = client.Get("/videos/rhyme.mp4");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, video);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");

  struct Case {
    std::string range;
    int status;
    std::string contentRange;
    std::string body;
  };
  // Both ends of a range are inclusive, so 10-19 is ten bytes. An end past the file is cut to the
  // last byte, 4999, and the suffix form -3 starts at 5000 - 3 = 4997. A start equal to the size
  // selects nothing, which gives 416 and a Content-Range that holds just the size.
  const std::vector<Case> cases = {
      {"bytes=10-19", 206, "bytes 10-19/5000", video.substr(10, 10)},
      {"bytes=4990-99999", 206, "bytes 4990-4999/5000", video.substr(4990)},
      {"bytes=-3", 206, "bytes 4997-4999/5000", video.substr(4997)},
      {"bytes=5000-", 416, "bytes */5000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto part = client.Get("/videos/rhyme.mp4", {{"Range", c.range}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, c.status);
    EXPECT_EQ(part->get_header_value("Content-Range"), c.contentRange);
    EXPECT_EQ(part->body, c.body);
  }

  // Stop() gives a wait status, not an exit code. A process that SIGTERM kills outright fails
  // WIFEXITED, so the program has to handle the signal and exit with 0.
  int status = cdn.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(CdnTest, RefusesEverythingOutsideItsFolderAndListsNoFolder) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0);
  httplib::Client client("127.0.0.1", cdn.Port());
  // %2e decodes to a dot and %2f to a slash, so the encoded spellings climb out of the root just
  // as the plain ones do. Leaving the root gives 403, while a folder within it gives 404 in place
  // of a listing.
  const std::vector<std::pair<std::string, int>> cases = {
      {"/../secret.txt", 403},     {"/videos/../../secret.txt", 403},
      {"/%2e%2e/secret.txt", 403}, {"/videos/..%2f..%2fsecret.txt", 403},
      {"/escape.txt", 403},  // a symbolic link out of the folder
      {"/videos/", 404},           {"/", 404},
  };
  for (const auto& [path, status] : cases) {
    SCOPED_TRACE(path);
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, status);
    // The status alone is not enough: the body may hold neither the secret, nor an echo of its
    // path, nor a file name from a listing.
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
    EXPECT_EQ(res->body.find("rhyme"), std::string::npos);
  }
}

TEST_F(CdnTest, FaultSwitchesReachCurlWebAsErrors) {
  struct Case {
    std::vector<std::string> switches;
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {{"--cut-after", "1000"}, "remaining"},
      {{"--stall-after", "1000"}, "too slow"},
      {{"--fail-404", "videos/*"}, "404"},
  };
  CurlWebLimits limits;
  // Short, so that the stalled case is given up well within the 15 s that PollUntilDone gets.
  limits.lowSpeedTime = 1s;
  limits.lowSpeedBytesPerSecond = 1000;  // see curl_web_test.cpp
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches[0]);
    auto arguments = c.switches;
    arguments.push_back(root.string());
    CdnProcess cdn(arguments);
    ASSERT_GT(cdn.Port(), 0);
    CurlWeb web(limits);
    auto request = web.Get(cdn.Url("/videos/rhyme.mp4"));
    ASSERT_TRUE(PollUntilDone(web, *request, 15s));
    EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
    // The bytes that came before the fault are not handed out as if they were the file.
    EXPECT_TRUE(request->Bytes().empty());
    // Files the switch does not cover are still served.
    auto list = web.Get(cdn.Url("/list.json"));
    ASSERT_TRUE(PollUntilDone(web, *list, 15s));
    EXPECT_EQ(list->Error(), "");
    EXPECT_EQ(list->Text(), "{}");
  }
}

TEST_F(CdnTest, ValidatorsGuardRangesAndAnUnreadableRangeGetsTheWholeFile) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0);
  httplib::Client client("127.0.0.1", cdn.Port());
  auto whole = client.Get("/videos/rhyme.mp4");
  ASSERT_TRUE(whole);
  // Both validators go back to the server unchanged in If-Range below. The quotes are part of the
  // ETag's value.
  const std::string etag = whole->get_header_value("ETag");
  const std::string modified = whole->get_header_value("Last-Modified");
  EXPECT_EQ(etag.front(), '"');
  EXPECT_NE(modified.find("GMT"), std::string::npos);

  struct Case {
    httplib::Headers headers;
    int status;
    size_t bytes;
  };
  // A matching validator lets the range stand: 5000 - 4000 = 1000 bytes. One that does not match
  // means the client's piece belongs to other content, so the whole file comes instead. An unknown
  // unit or an unreadable range is ignored in the same way, unlike a readable range past the end,
  // which gets 416.
  const std::vector<Case> cases = {
      {{{"Range", "bytes=4000-"}, {"If-Range", etag}}, 206, 1000},
      {{{"Range", "bytes=4000-"}, {"If-Range", modified}}, 206, 1000},
      {{{"Range", "bytes=4000-"}, {"If-Range", "\"an-older-version\""}}, 200, 5000},
      {{{"Range", "pages=1-2"}}, 200, 5000},
      {{{"Range", "bytes=x-y"}}, 200, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headers.begin()->second);
    auto res = client.Get("/videos/rhyme.mp4", c.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body.size(), c.bytes);
    EXPECT_EQ(res->get_header_value("ETag"), etag);
  }
}

TEST_F(CdnTest, RateThrottlesTheBodyAndTheLogNamesRangeStatusAndBytes) {
  fs::path log = base / "cdn.log";
  // The child inherits standard error, so it is pointed at the log file before the CDN starts;
  // this copy is what restores it.
  int saved = dup(STDERR_FILENO);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDERR_FILENO);
  {
    CdnProcess cdn({"--rate", "10000", "--log", root.string()});
    // Restored as soon as the child runs, so that messages of this process do not land in the log.
    dup2(saved, STDERR_FILENO);
    ASSERT_GT(cdn.Port(), 0);
    httplib::Client client("127.0.0.1", cdn.Port());
    // 4000 bytes at 10000 bytes/s take about 0.4 s. The 300 ms bound below leaves room for coarse
    // pacing, yet an unthrottled loopback transfer would fall under it.
    auto start = std::chrono::steady_clock::now();
    auto res = client.Get("/videos/rhyme.mp4", {{"Range", "bytes=1000-"}});
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.size(), 4000u);
    // 4000 bytes at 10000 bytes/s.
    EXPECT_GE(took, 300ms);
    client.Get("/nothing-here");
  }
  close(fd);
  close(saved);
  std::string text = ReadText(log.string());
  EXPECT_NE(text.find("GET /videos/rhyme.mp4 range=bytes=1000- status=206 bytes=4000"),
            std::string::npos)
      << text;
  // A request without a Range header is logged with a dash, and the 404 counts no body bytes.
  EXPECT_NE(text.find("GET /nothing-here range=- status=404 bytes=0"), std::string::npos) << text;
}

TEST_F(CdnTest, RefusesToStartOnAFolderThatDoesNotResolve) {
  // Searchable but not listable parents still resolve; a path through a missing folder or a
  // non-folder does not.
  for (std::string bad :
       {(base / "missing").string(), (base / "secret.txt").string(), std::string("")}) {
    SCOPED_TRACE(bad);
    CdnProcess cdn({bad});
    EXPECT_LE(cdn.Port(), 0) << cdn.FirstLine();
    // A refusal must be a normal exit with a non-zero code; death by a signal fails WIFEXITED.
    int status = cdn.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  }
}

// A raw connection to the CDN, for what no HTTP client library would send.
class RawClient {
 public:
  explicit RawClient(int port) {
    // SOCK_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold
    // the connection open after this side closed it.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Limits each recv, not a whole ReadAll, so a server that stays silent cannot hang a test.
    timeval timeout{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  // The object owns its descriptor and must not be copied, or both copies would close it. Tests
  // that need many hold them through unique_ptr.
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connected() const { return connected_; }
  // False once the server has closed the connection.
  bool Send(const std::string& bytes) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the test
    // program. A partial send counts as failure. The call blocks while the socket buffers are
    // full.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // What arrives until the server closes the connection or nothing comes for 10 s.
  std::string ReadAll() {
    std::string text;
    char chunk[4096];
    ssize_t n;
    // recv gives 0 on an orderly close and -1 on a timeout or reset; either way the text gathered
    // so far is returned.
    while ((n = ::recv(fd_, chunk, sizeof chunk, 0)) > 0)
      text.append(chunk, static_cast<size_t>(n));
    return text;
  }
  // Whether the server closed the connection within `timeout`.
  bool ClosedWithin(std::chrono::seconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    char chunk[4096];
    while (std::chrono::steady_clock::now() < end) {
      // MSG_DONTWAIT sets the socket's 10 s receive timeout aside, so the caller's deadline
      // decides. Bytes that arrive are dropped, EAGAIN means open but quiet, and another error
      // such as a reset counts as closed.
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Resident memory of a process, in MiB.
long ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // rfind with position 0 can match just at the start, so it tests for a prefix. For "VmRSS:
    // 20480 kB", atol reads from behind the colon and 20480 / 1024 gives 20.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  }
  return -1;
}

TEST_F(CdnTest, OtherMethodsAndOversizedHeadsAreRefusedWithoutBeingRead) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0);
  // The baseline for the check near the end, so that the program's own size does not count.
  long before = ResidentMiB(cdn.Pid());
  {
    // A body of 1 GiB is announced and sent: the answer comes without it being read.
    RawClient post(cdn.Port());
    ASSERT_TRUE(post.Connected());
    post.Send("POST /list.json HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n" +
              std::string(64 * 1024, 'b'));
    // A server that waited for the rest of the body would leave this empty after 10 s.
    std::string answer = post.ReadAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 405 ", 0), 0u) << answer;
    EXPECT_NE(answer.find("Allow: GET, HEAD"), std::string::npos) << answer;
    std::string chunk(1 << 20, 'b');
    // Pushes up to 64 MiB more. The first sends may still succeed, because the kernel takes bytes
    // before it learns of the close, so the check asks for a failure somewhere and not at once.
    int sent = 0;
    while (sent < 64 && post.Send(chunk)) ++sent;
    EXPECT_LT(sent, 64) << "the server read the body";
  }
  struct Case {
    const char* what;
    std::string head;
    std::string status;
  };
  std::string manyHeaders = "GET /list.json HTTP/1.1\r\n";
  // These lines come to about 900 bytes, far below 16 KiB, so the 431 has to come from their
  // number.
  for (int i = 0; i < 100; ++i) manyHeaders += "X-" + std::to_string(i) + ": a\r\n";
  // The raw NUL case gives its length, 28, because a string built from the bare literal would end
  // at the NUL.
  const std::vector<Case> cases = {
      {"a head past 16 KiB", "GET /list.json HTTP/1.1\r\nX-Pad: " + std::string(20000, 'p'), "431"},
      {"too many headers", manyHeaders + "\r\n", "431"},
      {"a GET with a body", "GET /list.json HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "400"},
      {"not HTTP", "HELLO\r\n\r\n", "400"},
      {"an encoded NUL", "GET /list%00.json HTTP/1.1\r\n\r\n", "400"},
      {"a raw NUL", std::string("GET /list\0.json HTTP/1.1\r\n\r\n", 28), "400"},
      {"DELETE", "DELETE /list.json HTTP/1.1\r\n\r\n", "405"},
  };
  for (const Case& c : cases) {
    RawClient client(cdn.Port());
    ASSERT_TRUE(client.Connected());
    client.Send(c.head);
    std::string answer = client.ReadAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + c.status + " ", 0), 0u) << c.what << ": " << answer;
  }
  // 200 MB of header lines on one connection: refused after the first 16 KiB.
  {
    RawClient greedy(cdn.Port());
    greedy.Send("GET /list.json HTTP/1.1\r\n");
    std::string lines;
    // One block is 100000 lines of 17 bytes, 1.7 MB, and up to 100 blocks are offered.
    for (int i = 0; i < 100000; ++i) lines += "X-Header: value\r\n";
    int sent = 0;
    while (sent < 100 && greedy.Send(lines)) ++sent;
    EXPECT_LT(sent, 100) << "the server kept reading";
  }
  EXPECT_LT(ResidentMiB(cdn.Pid()) - before, 50) << "the refused bodies were held";
  // An ordinary request after all the refusals shows that the server still works. HEAD announces
  // the length a GET would have and sends no body.
  httplib::Client client("127.0.0.1", cdn.Port());
  auto head = client.Head("/videos/rhyme.mp4");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(video.size()));
  EXPECT_EQ(head->body, "");
}

TEST_F(CdnTest, CorsLetsAPageOfAnotherOriginReadRangesAndAnswersPreflightsWithoutABody) {
  // Compared as one string, so order and spacing count. Browsers hide headers such as
  // Content-Range from a page's script unless they are named here.
  const std::string exposed = "Content-Range, ETag, Content-Length, Last-Modified, Accept-Ranges";
  // "Connection: close" lets ReadAll end when the server closes and not by its timeout.
  const std::string preflight =
      "OPTIONS /videos/rhyme.mp4 HTTP/1.1\r\nHost: x\r\nOrigin: http://page.test\r\n"
      "Access-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: range, if-range\r\n"
      "Connection: close\r\n\r\n";
  {
    CdnProcess plain({root.string()});
    ASSERT_GT(plain.Port(), 0);
    httplib::Client client("127.0.0.1", plain.Port());
    auto res = client.Get("/list.json", {{"Origin", "http://page.test"}});
    ASSERT_TRUE(res);
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
    RawClient options(plain.Port());
    options.Send(preflight);
    std::string answer = options.ReadAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 405 ", 0), 0u) << answer;
  }

  CdnProcess cdn({"--cors", root.string()});
  ASSERT_GT(cdn.Port(), 0);
  httplib::Client client("127.0.0.1", cdn.Port());
  // The 404 needs the headers as well: without them a browser shows the page a network error and
  // not the status.
  for (const char* path : {"/videos/rhyme.mp4", "/missing.mp4"}) {
    SCOPED_TRACE(path);
    auto res = client.Get(path, {{"Origin", "http://page.test"}, {"Range", "bytes=10-19"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(res->get_header_value("Access-Control-Expose-Headers"), exposed);
  }
  auto part = client.Get("/videos/rhyme.mp4", {{"Range", "bytes=10-19"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, video.substr(10, 10));

  {
    RawClient options(cdn.Port());
    ASSERT_TRUE(options.Connected());
    options.Send(preflight);
    std::string answer = options.ReadAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 204 ", 0), 0u) << answer;
    for (const char* line :
         {"Access-Control-Allow-Origin: *\r\n", "Access-Control-Allow-Methods: GET, HEAD\r\n",
          "Access-Control-Allow-Headers: Range, If-Range\r\n"}) {
      EXPECT_NE(answer.find(line), std::string::npos) << line << answer;
    }
    // The leading line break makes this match a header line, not a mention of Content-Length
    // inside another header's value.
    EXPECT_EQ(answer.find("\r\nContent-Length:"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("rhyme"), std::string::npos) << answer;
  }
  {
    // A preflight carries no body: one that announces 1 GiB is refused without reading it.
    RawClient options(cdn.Port());
    options.Send("OPTIONS /list.json HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n");
    std::string chunk(1 << 20, 'b');
    int sent = 0;
    while (sent < 64 && options.Send(chunk)) ++sent;
    EXPECT_LT(sent, 64) << "the server read the body";
  }
  RawClient other(cdn.Port());
  other.Send("DELETE /list.json HTTP/1.1\r\n\r\n");
  EXPECT_EQ(other.ReadAll().rfind("HTTP/1.1 405 ", 0), 0u);
}

TEST_F(CdnTest, SlowAndIdleClientsNeitherStarveAGetNorStayForever) {
  // Low limits keep the test quick; the 10 s waits below leave ample room for them.
  CdnProcess cdn({"--head-seconds", "2", "--idle-seconds", "1", root.string()});
  ASSERT_GT(cdn.Port(), 0);
  // 500 connections that send nothing, and 60 that send a head a line at a time.
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 500; ++i) idle.push_back(std::make_unique<RawClient>(cdn.Port()));
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 60; ++i) {
    slow.push_back(std::make_unique<RawClient>(cdn.Port()));
    // No blank line follows, here or in the next round, so these heads stay unfinished.
    slow.back()->Send("GET /list.json HTTP/1.1\r\n");
  }
  for (auto& client : slow) client->Send("X-Slow: 1\r\n");
  httplib::Client client("127.0.0.1", cdn.Port());
  // A GET stuck behind the other connections fails after 3 s with an empty result.
  client.set_connection_timeout(3);
  client.set_read_timeout(3);
  auto got = client.Get("/videos/rhyme.mp4");
  ASSERT_TRUE(got) << "a GET starved behind idle and slow connections";
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, video);
  // The slow heads are dropped at their deadline, the idle ones too.
  EXPECT_TRUE(slow.front()->ClosedWithin(10s));
  EXPECT_TRUE(idle.back()->ClosedWithin(10s));
  // A kept-alive connection is closed once it has idled past its limit.
  RawClient kept(cdn.Port());
  // HTTP/1.1 keeps a connection open unless told otherwise. ClosedWithin discards the answer and
  // waits for the close itself.
  kept.Send("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(kept.ClosedWithin(10s));
}

}  // namespace
