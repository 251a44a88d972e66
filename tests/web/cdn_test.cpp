// The local demo CDN, run as the real program.

#include "platform/desktop/curl_web.h"

#include "tests/platform/temp_dir.h"
#include "tests/web/loopback_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class CdnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rhymebox-cdn-XXXXXX").string();
    base = mkdtemp(pattern.data());
    root = base / "root";
    fs::create_directories(root / "videos");
    for (int i = 0; i < 5000; ++i) video += static_cast<char>('a' + i % 26);
    std::ofstream(root / "videos" / "rhyme.mp4", std::ios::binary) << video;
    std::ofstream(root / "list.json") << "{}";
    std::ofstream(base / "secret.txt") << "secret";
    fs::create_symlink(base / "secret.txt", root / "escape.txt");
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
  fs::path root;
  std::string video;
};

TEST_F(CdnTest, AnnouncesItsPortServesRangesAndExitsCleanlyOnSigterm) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0) << cdn.FirstLine();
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

  int status = cdn.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(CdnTest, RefusesEverythingOutsideItsFolderAndListsNoFolder) {
  CdnProcess cdn({root.string()});
  ASSERT_GT(cdn.Port(), 0);
  httplib::Client client("127.0.0.1", cdn.Port());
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
  const std::string etag = whole->get_header_value("ETag");
  const std::string modified = whole->get_header_value("Last-Modified");
  EXPECT_EQ(etag.front(), '"');
  EXPECT_NE(modified.find("GMT"), std::string::npos);

  struct Case {
    httplib::Headers headers;
    int status;
    size_t bytes;
  };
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
  int saved = dup(STDERR_FILENO);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDERR_FILENO);
  {
    CdnProcess cdn({"--rate", "10000", "--log", root.string()});
    dup2(saved, STDERR_FILENO);
    ASSERT_GT(cdn.Port(), 0);
    httplib::Client client("127.0.0.1", cdn.Port());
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
    int status = cdn.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  }
}

}  // namespace
