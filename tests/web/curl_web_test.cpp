/*
 * Runs a CurlWeb against an HTTP server in the same process and against files in a temp folder,
 * and checks what its requests report: bytes, progress, status code and error text. The fixture
 * registers one route per server behaviour, then starts the server, whose threads share `body` and
 * `released` with the test. A test calls Get or GetAtMost and then Poll in a loop, since transfers
 * are driven from the test's own thread; the waiting loops carry a deadline so that a hang becomes
 * a failure. Limits of about a second make the stalls end quickly.
 */
#include "platform/desktop/curl_web.h"

#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The multiplier alone repeats every 256 bytes, so a 64 KiB slice written twice or at the wrong
// place would look right. The i / 977 term shifts the pattern as it goes: byte 0 is 0, while byte
// 65536 is 0 + 67 = 67.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 977) & 0xff);
  return bytes;
}

// Serves `body` in slices with a pause between them, so a poller sees it arrive.
void ServeSlowly(httplib::Response& res, std::shared_ptr<std::vector<uint8_t>> body,
                 size_t slice = 64 * 1024) {
  res.set_content_provider(body->size(), "application/octet-stream",
                           [body, slice](size_t offset, size_t length, httplib::DataSink& sink) {
                             // `length` is what remains of the body, so the last slice is cut to
                             // fit: 2,000,000 bytes go out as 30 slices of 65,536 and one of
                             // 33,920.
                             size_t n = std::min(slice, length);
                             std::this_thread::sleep_for(1ms);
                             return sink.write(reinterpret_cast<const char*>(body->data()) + offset,
                                               n);
                           });
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own that can be
    // modified.
    std::string pattern = (std::filesystem::temp_directory_path() / "rhymebox-web-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before its path is handed out.
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

// Encodes spaces only: "clip one.bin" becomes "clip%20one.bin". A '%' passes through unchanged,
// which the encoded NUL case relies on to get "%00" into its URL.
std::string FileUrl(const std::filesystem::path& path) {
  std::string url = "file://";
  for (char c : path.string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
  return url;
}

// Limits short enough for a stall to show within a test.
CurlWebLimits TestLimits() {
  CurlWebLimits limits;
  limits.connectTimeout = 1s;
  limits.lowSpeedTime = 1s;
  // libcurl averages the speed over the last five seconds, so at 1 byte/s a few early bytes
  // would hold the verdict off for that long.
  limits.lowSpeedBytesPerSecond = 1000;
  return limits;
}

class CurlWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http.Get("/body", [this](const httplib::Request&, httplib::Response& res) {
      ServeSlowly(res, body);
    });
    // The body's first half, then the rest once the test has seen it arrive part way.
    server.http.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          body->size(), "application/octet-stream",
          [this](size_t offset, size_t length, httplib::DataSink& sink) {
            // The slices stop exactly at the middle: with half = 1,000,000, the sixteenth starts
            // at 983,040 and is cut to 16,960 bytes. Nothing past the middle leaves before
            // `released` is set.
            size_t half = body->size() / 2;
            if (offset >= half) {
              while (!released && !server.IsStopping()) std::this_thread::sleep_for(1ms);
              // Reached when the server is stopping. Returning false gives up the response, so the
              // handler's thread ends and the server can be joined.
              if (!released) return false;
            }
            size_t n = std::min(offset < half ? half - offset : length, size_t{64 * 1024});
            return sink.write(reinterpret_cast<const char*>(body->data()) + offset, n);
          });
    });
    server.http.Get("/old", [](const httplib::Request&, httplib::Response& res) {
      // The redirect carries a body of its own, so that a client which kept it would show the
      // wrong text.
      res.status = 302;
      res.set_header("Location", "/new");
      res.set_content("this page has moved", "text/plain");
    });
    server.http.Get("/new", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("the new page", "text/plain");
    });
    server.http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Headers and the first bytes, then silence with the connection open.
    server.http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Sends 4 of the 1000 announced bytes. The next call, at offset
                                 // 4, blocks until shutdown, so the client has a status and some
                                 // data but never the end.
                                 if (offset == 0) return sink.write("RIFF", 4);
                                 server.HoldUntilStopped();
                                 return false;
                               });
    });
    // Accepts the request and never answers.
    server.http.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      // Blocks before any header is sent, which is why the client still has response code 0 when
      // it gives up.
      server.HoldUntilStopped();
      res.status = 500;
    });
    // Announces 1000 bytes, sends 500 and closes.
    server.http.Get("/short", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The second call comes at offset 500 and returns false, which
                                 // drops the connection with 500 bytes still owed.
                                 if (offset == 0)
                                   return sink.write(std::string(500, 'x').data(), 500);
                                 return false;
                               });
    });
    // No length announced: only counting finds how large it is.
    server.http.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& s) {
        // Ends when the server stops or when a write fails because the client has hung up.
        return !server.IsStopping() && s.write(std::string(64 * 1024, ' ').data(), 64 * 1024);
      });
    });
    // Comes last, so the routes are in place before the server's thread starts reading them.
    server.Start();
  }

  std::shared_ptr<std::vector<uint8_t>> body =
      std::make_shared<std::vector<uint8_t>>(Pattern(2'000'000));
  // Lets "/held" send the second half of the body.
  std::atomic<bool> released{false};
  // Declared after `body` and `released` so that it is destroyed before them: its handlers read
  // both until the server has stopped.
  LoopbackServer server;
  TempDir dir;
};

TEST_F(CurlWebTest, DownloadReportsRisingProgressAndHoldsTheBodyInOneBuffer) {
  CurlWeb web(TestLimits());
  auto request = web.Get(server.Url("/held"));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Progress(), 0.0f);

  // Polled as the frame would until half the body is in (the server holds the rest back),
  // then to the end.
  std::vector<float> progress;
  // The loop ends by itself at 0.5, because the server has sent 1,000,000 of 2,000,000 bytes and
  // waits. The last sample therefore lies between start and end however fast the machine is, which
  // the any_of check below needs.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (request->Progress() < 0.5f && !request->IsDone() &&
         std::chrono::steady_clock::now() < deadline) {
    web.Poll();
    progress.push_back(request->Progress());
    std::this_thread::sleep_for(1ms);
  }
  // Must come before the wait: the held half would otherwise never arrive and the transfer would
  // end as a stall.
  released = true;
  ASSERT_TRUE(PollUntilDone(web, *request, 20s, &progress));

  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_TRUE(request->Bytes() == *body);
  // Sized once from Content-Length: no spare capacity left by doubling.
  EXPECT_EQ(request->Bytes().capacity(), body->size());
  // Equal neighbours pass, as a poll without new data repeats the value; only a fall fails.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) {
    return p > 0.05f && p < 0.95f;
  })) << "no progress seen between start and end";
  EXPECT_EQ(web.GetRunningCount(), 0u);
}

TEST_F(CurlWebTest, RedirectToHttpIsFollowedAndOnlyTheFinalBodyKept) {
  CurlWeb web(TestLimits());
  auto request = web.Get(server.Url("/old"));
  ASSERT_TRUE(PollUntilDone(web, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), "the new page");
}

TEST_F(CurlWebTest, FileUrlIsReadInSlicesAcrossPolls) {
  // Three full slices of 1 MiB and one of 123 bytes. PollUntilDone adds one sample per Poll, so at
  // least four samples show that no single Poll read the whole file.
  auto content = Pattern(3 * 1024 * 1024 + 123);
  auto path = dir.Write("clip one.bin", content);
  CurlWebLimits limits = TestLimits();
  limits.fileSliceBytes = 1024 * 1024;
  CurlWeb web(limits);

  for (const std::string& url : {FileUrl(path), "file://localhost" + FileUrl(path).substr(7)}) {
    SCOPED_TRACE(url);
    auto request = web.Get(url);
    std::vector<float> progress;
    ASSERT_TRUE(PollUntilDone(web, *request, 20s, &progress));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_TRUE(request->Bytes() == content);
    EXPECT_EQ(request->Bytes().capacity(), content.size());
    EXPECT_GE(progress.size(), 4u) << "read in one go";
  }
}

TEST_F(CurlWebTest, ABodyPastItsCapEndsTheTransferAndNothingOfItIsKept) {
  CurlWeb web(TestLimits());
  auto path = dir.Write("big.json", Pattern(300'000));
  // The cap is met in three ways: a Content-Length of 2,000,000, a chunked body without a length,
  // and a local file of 300,000 bytes.
  for (const std::string& url : {server.Url("/body"), server.Url("/endless"), FileUrl(path)}) {
    SCOPED_TRACE(url);
    auto request = web.GetAtMost(url, 100'000);
    ASSERT_TRUE(PollUntilDone(web, *request));
    EXPECT_EQ(request->Error(), "Larger than the 100000 bytes allowed");
    EXPECT_TRUE(request->Bytes().empty());
  }
  // "the new page" is exactly 12 bytes long, so a body that just reaches its cap must pass.
  auto small = web.GetAtMost(server.Url("/new"), 12);
  ASSERT_TRUE(PollUntilDone(web, *small));
  EXPECT_EQ(small->Text(), "the new page");
}

TEST_F(CurlWebTest, EveryFailureEndsWithAnErrorText) {
  auto directory = dir.Path() / "folder";
  std::filesystem::create_directory(directory);
  // `errorPart` may hold several wordings separated by '|', of which one has to occur in the
  // error. `responseCode` is 0 where no HTTP status was received.
  struct Case {
    std::string name;
    std::string url;
    std::string errorPart;
    int32_t responseCode;
  };
  // Has to live until the transfers are over, since its open sockets are what keep the accept
  // queue full.
  UnansweredPort unanswered;
  const std::vector<Case> cases = {
      // libcurl words this one in several ways, depending on where the time ran out.
      {"connection never accepted", "http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/x",
       "Timeout|timed out|timeout", 0},
      {"status 404", server.Url("/missing"), "404", 404},
      {"refused connection", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", "connect",
       0},
      {"stall after part of the body", server.Url("/stall"), "too slow", 200},
      {"no answer at all", server.Url("/silent"), "too slow", 0},
      {"body shorter than its length", server.Url("/short"), "remaining", 200},
      {"redirect to a local file", server.Url("/to-file"),
       "Redirect refused (only http and https are followed): file:///etc/hostname", 302},
      {"missing local file", FileUrl(dir.Path() / "nothing.mp4"), "No such file", 0},
      {"local directory", FileUrl(directory), "Not a regular file", 0},
      {"file URL of another host", "file://example.org/etc/hostname", "file URL", 0},
      {"encoded NUL in a file URL", FileUrl(dir.Path() / "a%00b"), "Bad file URL", 0},
      {"unsupported scheme", "ftp://127.0.0.1/x", "ftp", 0},
  };

  // All at once: parallel transfers must not disturb one another.
  CurlWeb web(TestLimits());
  // Kept in the order of `cases`, so index i below pairs a request with its expectations.
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(web.Get(c.url));
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (web.GetRunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    web.Poll();
    std::this_thread::sleep_for(1ms);
  }

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto& request = *requests[i];
    ASSERT_TRUE(request.IsDone());
    bool found = false;
    std::string parts = cases[i].errorPart;
    // Splits at '|'. For "Timeout|timed out|timeout" (25 characters) `start` goes 0, 8, 18 and
    // then 26, which ends the loop. The min turns "no more bars" into the end of the string.
    for (size_t start = 0; start <= parts.size();) {
      size_t bar = std::min(parts.find('|', start), parts.size());
      found = found || request.Error().find(parts.substr(start, bar - start)) != std::string::npos;
      start = bar + 1;
    }
    EXPECT_TRUE(found) << request.Error();
    EXPECT_EQ(request.ResponseCode(), cases[i].responseCode);
    EXPECT_TRUE(request.Bytes().empty());
    // Progress reaches 1 on failure too: it tells that a request is over, not that it succeeded.
    EXPECT_EQ(request.Progress(), 1.0f);
  }
}

TEST_F(CurlWebTest, GoingOfflineEndsNetworkTransfersAndRefusesNewOnes) {
  auto path = dir.Write("local.json", Pattern(10));
  CurlWeb web(TestLimits());
  auto running = web.Get(server.Url("/stall"));
  // Gives the transfer a chance to get under way. The checks below do not ask how far it came.
  for (int i = 0; i < 50; ++i) web.Poll();

  web.SetOnline(false);
  // No Poll in between: SetOnline(false) itself has to finish the running transfer.
  EXPECT_TRUE(running->IsDone());
  EXPECT_NE(running->Error(), "");

  auto refused = web.Get(server.Url("/new"));
  EXPECT_TRUE(refused->IsDone()) << "must fail at once, without a Poll";
  EXPECT_NE(refused->Error().find("network is off"), std::string::npos) << refused->Error();

  auto local = web.Get(FileUrl(path));
  ASSERT_TRUE(PollUntilDone(web, *local));
  EXPECT_EQ(local->Error(), "");

  web.SetOnline(true);
  auto again = web.Get(server.Url("/new"));
  ASSERT_TRUE(PollUntilDone(web, *again));
  EXPECT_EQ(again->Text(), "the new page");
}

TEST_F(CurlWebTest, AbortAndShutdownEndTransfersWithAnErrorAndKeepRequestsValid) {
  // Held by pointer so that the test can destroy the CurlWeb while it still owns requests made by
  // it.
  auto web = std::make_unique<CurlWeb>(TestLimits());
  auto aborted = web->Get(server.Url("/stall"));
  auto abandoned = web->Get(server.Url("/stall"));
  for (int i = 0; i < 50; ++i) web->Poll();

  aborted->Abort();
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->Error(), "Aborted");
  // The one left is `abandoned`: an abort takes out its own transfer only, and at once.
  EXPECT_EQ(web->GetRunningCount(), 1u);
  aborted->Abort();  // a second time does nothing
  EXPECT_EQ(aborted->Error(), "Aborted");

  web.reset();
  EXPECT_TRUE(abandoned->IsDone());
  EXPECT_NE(abandoned->Error(), "");
  // The CurlWeb is gone by now, so aborting must not reach back into it.
  abandoned->Abort();
  EXPECT_TRUE(abandoned->Bytes().empty());
}

TEST_F(CurlWebTest, RequestDroppedByItsOwnerStillCompletesCleanly) {
  CurlWeb web(TestLimits());
  // The returned pointer is dropped at once, so the transfer must not depend on the caller to keep
  // its request alive. Only the running count is left to show that it ended.
  web.Get(server.Url("/body"));
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (web.GetRunningCount() > 0 && std::chrono::steady_clock::now() < deadline) web.Poll();
  EXPECT_EQ(web.GetRunningCount(), 0u);
}

}  // namespace
