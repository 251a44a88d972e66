// Downloads from a real web server: nginx with the publishers' example site of dist/nginx/.
// What rhymebox-cdn imitates (Range with If-Range, ETag and Last-Modified, 404) is checked
// here as nginx really sends it.

#include "platform/desktop/curl_web.h"
#include "platform/desktop/sha256.h"

#include "tests/platform/temp_dir.h"
#include "tests/web/nginx_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// `seed` adds the same amount to each byte, modulo 256: seed 5 adds 35, so the result differs from
// seed 0 at every position while the size stays the same.
std::string Pattern(size_t size, int seed = 0) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 131 + i / 977 + static_cast<size_t>(seed) * 7) & 0xff);
  return bytes;
}

// Only sleeps and looks, with no web.Poll(): a download has to move forward without help from this
// thread. Returns false when the time runs out first.
bool WaitDone(const FileDownload& download, std::chrono::milliseconds timeout = 30s) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!download.IsDone() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  return download.IsDone();
}

// The status of each GET nginx logged for `path`, in order (its default log format:
// ... "GET /path HTTP/1.1" 206 ...).
std::vector<int> Statuses(const std::string& accessLog, const std::string& path) {
  std::vector<int> out;
  std::istringstream lines(accessLog);
  // The opening quote with GET leaves out HEAD requests, and the " HTTP/" after the path keeps a
  // longer path with the same beginning from matching.
  const std::string request = "\"GET " + path + " HTTP/";
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(request);
    if (at == std::string::npos) continue;
    // Finds the quote that closes the request; the status starts two characters later. In `"GET /a
    // HTTP/1.1" 206 1000` atoi begins at "206" and stops at the space.
    size_t close = line.find("\" ", at + request.size());
    if (close != std::string::npos) out.push_back(std::atoi(line.c_str() + close + 2));
  }
  return out;
}

class NginxDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the served folders only. The "rhyme" folder that Target() points into is not made
    // here, so the download has to create it.
    fs::create_directories(root.path / "hindi" / "videos");
    WriteVideo(video);
  }

  void WriteVideo(const std::string& bytes) {
    std::ofstream(Served(), std::ios::binary | std::ios::trunc) << bytes;
  }
  fs::path Served() const { return root.path / "hindi" / "videos" / "rhyme.mp4"; }
  // Gives the same three paths on each call, so a second download finds the partial file and
  // resume data that the first one left.
  FileDownloadTarget Target() const {
    std::string file = (data.path / "rhyme" / "rhyme.mp4").string();
    return {file, file + ".part", file + ".part.resume"};
  }
  // Starts the download and stops it once part of the file is in, as closing the app would.
  void CutHalfWay(CurlWeb& web, NginxProcess& nginx) {
    // Needs a throttled server. At 1,000,000 bytes/s the 3,000,000 bytes take about three seconds
    // and 20% is there after about 0.6, which leaves the 2 ms loop ample time to abort before the
    // end.
    auto download = web.Download(nginx.Url("/hindi/videos/rhyme.mp4"), Target());
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (download->Progress() < 0.2f && !download->IsDone() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    download->Abort();
    // Fails if the download finished or broke before the abort. An ASSERT here leaves this helper,
    // not the test that called it.
    ASSERT_EQ(download->Failure(), DownloadFailure::Aborted) << download->Error();
    ASSERT_TRUE(fs::exists(Target().partialPath));
    ASSERT_GT(fs::file_size(Target().partialPath), 0u);
    ASSERT_LT(fs::file_size(Target().partialPath), video.size());
  }

  std::string video = Pattern(3'000'000);
  TempDir root;
  TempDir data;
  // Declared last and so destroyed first, before the temp folders its downloads write to are
  // removed.
  CurlWeb web;
};

TEST_F(NginxDownloadTest, AWholeDownloadAndTheHeadersTheAppAndTheBrowserBuildNeed) {
  NginxProcess nginx(root.path);
  ASSERT_TRUE(nginx.Started()) << nginx.Error();
  auto download = web.Download(nginx.Url("/hindi/videos/rhyme.mp4"), Target());
  ASSERT_TRUE(WaitDone(*download));
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->ResumedFrom(), 0);
  EXPECT_EQ(ReadText(Target().path), video);
  EXPECT_FALSE(fs::exists(Target().partialPath));

  // A plain HTTP client, so that the headers are seen as nginx sends them and not through CurlWeb.
  httplib::Client client("127.0.0.1", nginx.Port());
  auto head = client.Head("/hindi/videos/rhyme.mp4");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(head->get_header_value("Accept-Ranges"), "bytes");
  EXPECT_FALSE(head->get_header_value("ETag").empty());
  EXPECT_FALSE(head->get_header_value("Last-Modified").empty());
  EXPECT_EQ(head->get_header_value("Access-Control-Allow-Origin"), "*");
  // A script in a browser can read Content-Range of a cross-origin answer only if this header
  // names it.
  EXPECT_NE(head->get_header_value("Access-Control-Expose-Headers").find("Content-Range"),
            std::string::npos);
  EXPECT_NE(head->get_header_value("Cache-Control").find("max-age"), std::string::npos);

  // A browser asks before a cross-origin GET with Range and If-Range.
  auto preflight = client.Options("/hindi/videos/rhyme.mp4",
                                  {{"Origin", "http://app.example"},
                                   {"Access-Control-Request-Method", "GET"},
                                   {"Access-Control-Request-Headers", "range,if-range"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("If-Range"),
            std::string::npos);
  // Hidden files and folders are not served.
  std::ofstream(root.path / ".secret") << "x";
  // The file exists by now, so a 404 means that the server refuses it rather than fails to find
  // it.
  auto hidden = client.Get("/.secret");
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->status, 404);
  auto listing = client.Get("/hindi/videos/");
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->status, 404);
}

TEST_F(NginxDownloadTest, ACutDownloadGoesOnWithARangeGuardedByNginxsETag) {
  NginxProcess nginx(root.path, 1'000'000);
  ASSERT_TRUE(nginx.Started()) << nginx.Error();
  CutHalfWay(web, nginx);
  // Read now, because the second download goes on writing to this file and then moves past it.
  const auto kept = static_cast<int64_t>(fs::file_size(Target().partialPath));
  // The resume data holds the validator nginx sent: its ETag.
  httplib::Client client("127.0.0.1", nginx.Port());
  auto head = client.Head("/hindi/videos/rhyme.mp4");
  ASSERT_TRUE(head);
  auto resume = nlohmann::json::parse(ReadText(Target().resumePath));
  // A missing key gives "", which fails the comparison. HEAD reports the ETag the cut GET saw, as
  // the file has not changed in between.
  EXPECT_EQ(resume.value("validator", ""), head->get_header_value("ETag"));

  FileDownloadTarget target = Target();
  Sha256 hash;
  hash.Update(video.data(), video.size());
  target.expectedSize = static_cast<int64_t>(video.size());
  // The hash covers the whole video, so it also proves that the kept bytes and the newly fetched
  // ones join without a gap or overlap.
  target.expectedSha256 = hash.HexDigest();
  auto second = web.Download(nginx.Url("/hindi/videos/rhyme.mp4"), target);
  ASSERT_TRUE(WaitDone(*second));
  EXPECT_EQ(second->Error(), "");
  EXPECT_EQ(second->ResumedFrom(), kept);
  EXPECT_EQ(ReadText(Target().path), video);
  EXPECT_FALSE(fs::exists(Target().resumePath));
  // One full answer, cut short, then one partial answer. The HEAD request above does not count.
  EXPECT_EQ(Statuses(nginx.AccessLog(), "/hindi/videos/rhyme.mp4"), (std::vector<int>{200, 206}))
      << nginx.AccessLog();
}

TEST_F(NginxDownloadTest, AFileChangedBetweenTwoTriesIsFetchedWholeAgain) {
  NginxProcess nginx(root.path, 1'000'000);
  ASSERT_TRUE(nginx.Started()) << nginx.Error();
  CutHalfWay(web, nginx);
  // A new version of the same size: only the validator tells them apart.
  std::string newer = Pattern(video.size(), 5);
  WriteVideo(newer);
  // nginx builds its ETag from the modification time in whole seconds and the size. The size is
  // equal here, so a rewrite within the same second would keep the old ETag; ten seconds more rule
  // that out.
  fs::last_write_time(Served(), fs::last_write_time(Served()) + 10s);
  // No expected size or hash this time, so the outcome rests on the validator alone.
  auto second = web.Download(nginx.Url("/hindi/videos/rhyme.mp4"), Target());
  ASSERT_TRUE(WaitDone(*second));
  EXPECT_EQ(second->Error(), "");
  EXPECT_EQ(second->ResumedFrom(), 0);
  EXPECT_EQ(ReadText(Target().path), newer);
  // The range was asked for with the old validator; nginx answered with the whole new file.
  EXPECT_EQ(Statuses(nginx.AccessLog(), "/hindi/videos/rhyme.mp4"), (std::vector<int>{200, 200}))
      << nginx.AccessLog();
}

TEST_F(NginxDownloadTest, AMissingFileAndAWrongByteFailWithTheirOwnReasons) {
  NginxProcess nginx(root.path);
  ASSERT_TRUE(nginx.Started()) << nginx.Error();
  auto missing = web.Download(nginx.Url("/hindi/videos/none.mp4"), Target());
  ASSERT_TRUE(WaitDone(*missing));
  EXPECT_EQ(missing->Failure(), DownloadFailure::HttpStatus);
  EXPECT_NE(missing->Error().find("404"), std::string::npos) << missing->Error();
  // The body of the 404 page must not be left behind as the start of a video.
  EXPECT_FALSE(fs::exists(Target().partialPath));

  Sha256 hash;
  hash.Update(video.data(), video.size());
  std::string wrong = video;
  // Flips one bit: byte 12345 goes from 0x37 to 0x27. The size still fits, so only the hash, taken
  // from the intact video above, can tell.
  wrong[12345] ^= 0x10;
  WriteVideo(wrong);
  FileDownloadTarget target = Target();
  target.expectedSize = static_cast<int64_t>(video.size());
  target.expectedSha256 = hash.HexDigest();
  auto damaged = web.Download(nginx.Url("/hindi/videos/rhyme.mp4"), target);
  ASSERT_TRUE(WaitDone(*damaged));
  EXPECT_EQ(damaged->Failure(), DownloadFailure::Mismatch) << damaged->Error();
  EXPECT_FALSE(fs::exists(Target().path));
  // With the partial file gone as well, a later try cannot resume from the damaged bytes.
  EXPECT_FALSE(fs::exists(Target().partialPath));
}

}  // namespace
