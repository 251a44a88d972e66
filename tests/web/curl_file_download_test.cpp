// Downloads streamed into files by the real web client: against a loopback server for every
// way an answer can be wrong, and against rhymebox-cdn for resuming.

#include "platform/desktop/curl_web.h"
#include "platform/desktop/sha256.h"

#include "tests/platform/temp_dir.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Downloads files with CurlWeb straight to disk and checks the reported outcome together with what
// is left in the folder. FileDownloadTest serves right and wrong answers from an httplib server
// inside the test process, while ResumeTest runs the CDN program twice on one port, so that a
// second download can go on from the first. A test names the final, partial and resume paths in a
// FileDownloadTarget, starts Download, polls it through WaitDone or a loop of its own, and then
// looks at Failure(), Error() and the files. Bodies come from a repeatable byte pattern, so
// contents and digests can be worked out on the test's side.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // i * 131 alone repeats every 256 bytes; i / 977 shifts it, so that a misplaced piece shows.
  // Offsets 0 and 256 both give 0, but offset 1024 gives 1.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
  return bytes;
}

std::string Sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return hash.HexDigest();
}

// Polls every 2 ms and returns false once the timeout has passed, leaving the download running.
// The progress list gets the values seen before the end, and stays empty if the download is done
// at the first look.
bool WaitDone(const FileDownload& download, std::chrono::milliseconds timeout = 20s,
              std::vector<float>* progress = nullptr) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
    if (progress != nullptr) progress->push_back(download.Progress());
    std::this_thread::sleep_for(2ms);
  }
  return download.IsDone();
}

class FileDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http.Get("/ok.mp4", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "video/mp4");
    });
    server.http.Get("/flipped.mp4", [this](const httplib::Request&, httplib::Response& res) {
      std::string served = body;
      // One bit changes in the last byte: the length stays right, so a digest is needed to notice
      // it.
      served[served.size() - 1] ^= 0x80;
      res.set_content(served, "video/mp4");
    });
    server.http.Get("/chunked.mp4", [this](const httplib::Request&, httplib::Response& res) {
      // A chunked answer announces no length, so the client learns of the surplus as it arrives.
      // The provider is called with the offset reached so far: 45 pieces of 65536 bytes, one of
      // 50880, ten extra bytes at 3000000, and then the end at 3000010.
      res.set_chunked_content_provider("video/mp4", [this](size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size() + 10) {
          sink.done();
          return true;
        }
        return sink.write(
            offset < body.size() ? body.data() + offset : "0123456789",
            offset < body.size() ? std::min<size_t>(65536, body.size() - offset) : 10);
      });
    });
    server.http.Get("/empty.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "video/mp4");
    });
    // A server that answers every request with a piece of the file.
    server.http.Get("/unasked.mp4", [](const httplib::Request& req, httplib::Response& res) {
      // httplib would cut the body by a requested range itself; with the list cleared, the fixed
      // piece below goes out as written.
      const_cast<httplib::Request&>(req).ranges.clear();
      res.status = 206;
      res.set_header("Content-Range", "bytes 0-2047/387000");
      res.set_content(std::string(2048, 'p'), "video/mp4");
    });
    server.http.Get("/big.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'b'), "video/mp4");
    });
    server.http.Get("/endless.mp4", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("video/mp4", [this](size_t, httplib::DataSink& sink) {
        // The body has no end, so the handler must notice a stopping server, or it would keep its
        // thread busy for good.
        if (server.IsStopping()) return false;
        return sink.write(std::string(1024, 'e').data(), 1024);
      });
    });
    server.http.Get("/trickle.mp4", [this](const httplib::Request&, httplib::Response& res) {
      // Ten bytes every 100 ms is about 100 bytes/s, below the 1000 that Limits() asks for. The
      // announced 3000 bytes fit its size limit, so slowness is what ends this download.
      res.set_content_provider(3000, "video/mp4", [this](size_t, size_t, httplib::DataSink& s) {
        std::this_thread::sleep_for(100ms);
        return !server.IsStopping() && s.write("0123456789", 10);
      });
    });
    server.http.Get("/short.mp4", [](const httplib::Request&, httplib::Response& res) {
      // 1000 bytes are announced and 500 sent. Returning false at the next call makes httplib drop
      // the connection mid-body.
      res.set_content_provider(1000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& s) {
        return offset == 0 && s.write(std::string(500, 's').data(), 500);
      });
    });
    server.http.Get("/to_file.mp4", [](const httplib::Request&, httplib::Response& res) {
      // Following this would copy a local file of the machine into the download.
      res.set_redirect("file:///etc/hostname");
    });
    server.http.Get("/held.mp4", [this](const httplib::Request&, httplib::Response& res) {
      // 1000 bytes of an announced 1 MiB arrive, then the handler waits until the server stops.
      // This keeps a download in mid-transfer for as long as a test needs.
      res.set_content_provider(1 << 20, "video/mp4",
                               [this](size_t off, size_t, httplib::DataSink& s) {
                                 if (off > 0) {
                                   server.HoldUntilStopped();
                                   return false;
                                 }
                                 return s.write(std::string(1000, 'h').data(), 1000);
                               });
    });
    server.Start();
  }

  // The three files share a folder, so the final rename stays within one file system. Nothing here
  // creates that folder; the download has to.
  FileDownloadTarget Target(const std::string& name) const {
    std::string file = (dir.path / "videos" / name / (name + ".mp4")).string();
    return {file, file + ".part", file + ".part.resume"};
  }

  static CurlWebLimits Limits() {
    CurlWebLimits limits;
    limits.connectTimeout = 2s;
    limits.lowSpeedBytesPerSecond = 1000;
    limits.lowSpeedTime = 1s;
    // Lower than the 5000 bytes of /big.mp4. Tests that fetch the 3000000-byte body raise it
    // first.
    limits.maxDownloadBytes = 4000;
    return limits;
  }

  // Declared before server and so destroyed after it, because the handlers read it while the
  // server runs.
  std::string body = Pattern(3'000'000);
  LoopbackServer server;
  TempDir dir;
};

TEST_F(FileDownloadTest, TheBodyStreamsIntoThePartialFileAndIsRenamedIntoPlace) {
  CurlWebLimits limits = Limits();
  limits.maxDownloadBytes = 10'000'000;
  CurlWeb web(limits);
  FileDownloadTarget target = Target("ok");
  auto download = web.Download(server.Url("/ok.mp4"), target);
  std::vector<float> progress;
  ASSERT_TRUE(WaitDone(*download, 20s, &progress));
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->Failure(), DownloadFailure::None);
  EXPECT_EQ(download->Size(), static_cast<int64_t>(body.size()));
  // Progress may stand still but must not fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(ReadText(target.path), body);
  EXPECT_FALSE(fs::exists(target.partialPath));
  EXPECT_FALSE(fs::exists(target.resumePath));
}

TEST_F(FileDownloadTest, TheVideoIsTheUsersAloneAndALinkedFolderIsNeverWrittenThrough) {
  CurlWebLimits limits = Limits();
  limits.maxDownloadBytes = 10'000'000;
  CurlWeb web(limits);
  FileDownloadTarget target = Target("ok");
  auto download = web.Download(server.Url("/ok.mp4"), target);
  ASSERT_TRUE(WaitDone(*download));
  ASSERT_EQ(download->Error(), "");
  // Exactly read and write for the owner; a single group or other bit would fail.
  EXPECT_EQ(fs::status(target.path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The video's folder is a link to somewhere else.
  fs::create_directory(dir.path / "elsewhere");
  // The videos folder exists by now because the first download made it.
  fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "videos" / "linked");
  FileDownloadTarget linked = Target("linked");
  download = web.Download(server.Url("/ok.mp4"), linked);
  ASSERT_TRUE(WaitDone(*download));
  EXPECT_EQ(download->Failure(), DownloadFailure::Disk);
  EXPECT_NE(download->Error().find("it is a symbolic link"), std::string::npos)
      << download->Error();
  // Neither a partial nor a resume file may have been made through the link.
  EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere"));
}

TEST_F(FileDownloadTest, AnswersThatAreNotTheVideoFailWithTheirReason) {
  CurlWeb web(Limits());
  struct Case {
    std::string url;
    DownloadFailure failure;
    const char* reason;
    // A stalled or cut answer leaves a true beginning of the file, which a later download can go
    // on from. The other failures leave no partial file.
    bool keepsPartial;
  };
  const std::vector<Case> cases = {
      {"file:///etc/hostname", DownloadFailure::Refused, "refused", false},
      {server.Url("/unasked.mp4"), DownloadFailure::Refused, "206", false},
      {server.Url("/empty.mp4"), DownloadFailure::Refused, "empty body", false},
      {server.Url("/missing.mp4"), DownloadFailure::HttpStatus, "HTTP status 404", false},
      {server.Url("/big.mp4"), DownloadFailure::TooLarge, "too large", false},
      {server.Url("/endless.mp4"), DownloadFailure::TooLarge, "too large", false},
      {server.Url("/to_file.mp4"), DownloadFailure::UnsafeRedirect, "unsafe redirect", false},
      {server.Url("/trickle.mp4"), DownloadFailure::Stalled, "stalled", true},
      {server.Url("/short.mp4"), DownloadFailure::CutShort, "cut short", true},
  };
  // Each case gets its own folder, so none can pick up a partial file left by an earlier one.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FileDownloadTarget target = Target("case" + std::to_string(n++));
    auto download = web.Download(c.url, target);
    ASSERT_TRUE(WaitDone(*download));
    EXPECT_EQ(download->Failure(), c.failure);
    EXPECT_NE(download->Error().find(c.reason), std::string::npos) << download->Error();
    EXPECT_FALSE(fs::exists(target.path));
    EXPECT_EQ(fs::exists(target.partialPath), c.keepsPartial);
  }
}

TEST_F(FileDownloadTest, AFileCountsOnlyWithTheSizeAndSha256OfTheContentList) {
  CurlWebLimits limits = Limits();
  limits.maxDownloadBytes = 10'000'000;
  CurlWeb web(limits);
  const int64_t size = static_cast<int64_t>(body.size());
  const std::string digest = Sha256Of(body);
  struct Case {
    const char* path;
    // -1 when no size is expected; the digest, if there is one, then decides alone.
    int64_t size;
    // Empty when no digest is checked.
    std::string sha256;
    const char* reason;  // "" for a file that counts
  };
  // The digest must be accepted in either letter case.
  std::string upper = digest;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  // An announced length of 3000000 exposes a wrong expected size, one too high or one too low. The
  // chunked answer announces none, so its surplus shows when the bytes pass 3000000, or through
  // the digest if no size is expected.
  const std::vector<Case> cases = {
      {"/ok.mp4", size, digest, ""},
      {"/ok.mp4", size, upper, ""},
      {"/ok.mp4", -1, digest, ""},
      {"/ok.mp4", size, "", ""},
      {"/flipped.mp4", size, digest, "SHA-256"},
      {"/flipped.mp4", -1, digest, "SHA-256"},
      {"/ok.mp4", size + 1, digest, "the server has 3000000 bytes"},
      {"/ok.mp4", size - 1, "", "the server has 3000000 bytes"},
      {"/chunked.mp4", size, digest, "more than the 3000000 bytes"},
      {"/chunked.mp4", -1, digest, "SHA-256"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " size " + std::to_string(c.size) + " sha " + c.sha256);
    FileDownloadTarget target = Target("checked" + std::to_string(n++));
    target.expectedSize = c.size;
    target.expectedSha256 = c.sha256;
    auto download = web.Download(server.Url(c.path), target);
    ASSERT_TRUE(WaitDone(*download));
    if (*c.reason == '\0') {
      EXPECT_EQ(download->Error(), "");
      EXPECT_EQ(ReadText(target.path), body);
    } else {
      EXPECT_EQ(download->Failure(), DownloadFailure::Mismatch);
      EXPECT_NE(download->Error().find(c.reason), std::string::npos) << download->Error();
      EXPECT_FALSE(fs::exists(target.path));
    }
    // Unlike a stalled or cut download, a mismatch leaves nothing to resume, since going on from
    // wrong bytes would fail again.
    EXPECT_FALSE(fs::exists(target.partialPath));
    EXPECT_FALSE(fs::exists(target.resumePath));
  }
}

TEST_F(FileDownloadTest, OnceAbortReturnsNothingMoreIsWrittenAndThePartialFileIsKept) {
  CurlWebLimits limits = Limits();
  limits.maxDownloadBytes = 10'000'000;
  CurlWeb web(limits);
  FileDownloadTarget target = Target("held");
  auto download = web.Download(server.Url("/held.mp4"), target);
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // Waits for the first bytes to be counted, so that the abort hits a running transfer. If none
  // come within 10 s, the size check below fails.
  while (download->Progress() == 0.0f && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  download->Abort();
  ASSERT_TRUE(download->IsDone());
  EXPECT_EQ(download->Failure(), DownloadFailure::Aborted);
  // The handler sends 1000 bytes before it waits, and all of them must be kept.
  EXPECT_EQ(fs::file_size(target.partialPath), 1000u);
  // Nothing written after the return: the folder can go.
  fs::remove_all(dir.path / "videos");
  // Gives a late write time to bring the folder back, which the next line would notice.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(fs::exists(dir.path / "videos"));
}

// /proc/self/task holds one entry per thread of this process, the test server's threads included.
size_t ThreadCount() {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// All downloads move on one thread; each stops alone, and the thread serves the next ones.
TEST_F(FileDownloadTest, RunningDownloadsShareOneThreadAndEachStopsAlone) {
  CurlWebLimits limits = Limits();
  limits.maxDownloadBytes = 10'000'000;
  // The held downloads receive nothing after their first bytes; the one second of Limits() would
  // end them as stalled during the test.
  limits.lowSpeedTime = 30s;
  CurlWeb web(limits);
  // A first download starts the client's thread (and the server's).
  FileDownloadTarget target = Target("ok");
  // The temporary shared_ptr lives until the whole expression ends, so the reference stays valid
  // while WaitDone polls.
  ASSERT_TRUE(WaitDone(*web.Download(server.Url("/ok.mp4"), target)));
  // Taken after the first download, so threads started once are already counted and four more
  // downloads may not raise the number.
  const size_t before = ThreadCount();
  std::vector<std::shared_ptr<FileDownload>> held;
  for (int i = 0; i < 4; ++i)
    held.push_back(web.Download(server.Url("/held.mp4"), Target("held" + std::to_string(i))));
  auto deadline = std::chrono::steady_clock::now() + 10s;
  auto allStarted = [&] {
    // A positive Size() is taken as the sign that a download has its answer, so all four are in
    // flight when the threads are counted.
    return std::all_of(held.begin(), held.end(), [](const auto& d) { return d->Size() > 0; });
  };
  while (!allStarted() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(allStarted());
  EXPECT_LE(ThreadCount(), before);

  held[1]->Abort();
  EXPECT_EQ(held[1]->Failure(), DownloadFailure::Aborted);
  for (int i : {0, 2, 3}) EXPECT_FALSE(held[i]->IsDone()) << i;
  // The aborted download leaves the count by the time Abort() has returned: four minus one.
  EXPECT_EQ(web.GetDownloadingCount(), 3u);

  // The first download left this file; with it gone, the comparison below can be met just by bytes
  // of the new one.
  std::filesystem::remove(target.path);
  auto next = web.Download(server.Url("/ok.mp4"), target);
  ASSERT_TRUE(WaitDone(*next));
  EXPECT_EQ(next->Failure(), DownloadFailure::None);
  EXPECT_EQ(ReadText(target.path), body);
  held.clear();  // the last holders go: each is cut and waited for
  EXPECT_EQ(web.GetDownloadingCount(), 0u);
}

// The real CDN: a cut at half, then a second download that asks only for the rest.
class ResumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root.path / "v");
    std::ofstream(root.path / "v" / "rhyme.mp4", std::ios::binary) << video;
  }
  // Every call names the same paths, so a second Fetch finds what the first one left.
  FileDownloadTarget Target() const {
    std::string file = (data.path / "rhyme" / "rhyme.mp4").string();
    return {file, file + ".part", file + ".part.resume"};
  }
  // Uses EXPECT because gtest's ASSERT cannot leave a function that returns a value. Failed
  // downloads are returned as well, for the caller to examine. An empty digest means no check.
  std::shared_ptr<FileDownload> Fetch(CdnProcess& cdn, const std::string& sha256 = "") {
    FileDownloadTarget target = Target();
    target.expectedSha256 = sha256;
    auto download = web.Download(cdn.Url("/v/rhyme.mp4"), target);
    EXPECT_TRUE(WaitDone(*download));
    return download;
  }

  std::string video = Pattern(400'000);
  TempDir root;
  TempDir data;
  // Declared last, so it is destroyed first, while both folders still exist.
  CurlWeb web;
};

TEST_F(ResumeTest, ACutDownloadGoesOnFromItsPartialFileWhileTheFileIsUnchanged) {
  // One port for both runs keeps the URL the same, as if a single server had come back. The block
  // below ends the first process, which frees the port.
  const std::string port = std::to_string(UnusedPort());
  {
    CdnProcess cut({"--port", port, "--cut-after", "200000", root.path.string()});
    auto first = Fetch(cut);
    EXPECT_EQ(first->Failure(), DownloadFailure::CutShort) << first->Error();
  }
  // Half of the 400000 bytes, exactly where --cut-after ended the answer.
  EXPECT_EQ(fs::file_size(Target().partialPath), 200000u);
  CdnProcess cdn({"--port", port, root.path.string()});
  // Checked whole: the kept half is hashed before the rest arrives.
  auto second = Fetch(cdn, Sha256Of(video));
  EXPECT_EQ(second->Error(), "");
  // Equal contents alone would not prove a resume, since a full second download gives them too.
  EXPECT_EQ(second->ResumedFrom(), 200000);
  EXPECT_EQ(ReadText(Target().path), video);
  EXPECT_FALSE(fs::exists(Target().partialPath));
  EXPECT_FALSE(fs::exists(Target().resumePath));
}

// The kept bytes of a resumed file are hashed too: a partial file damaged on the device is
// found out, removed, and the next try fetches the whole file.
TEST_F(ResumeTest, AResumedFileIsCheckedWholeKeptBytesIncluded) {
  const std::string port = std::to_string(UnusedPort());
  const std::string digest = Sha256Of(video);
  {
    CdnProcess cut({"--port", port, "--cut-after", "200000", root.path.string()});
    Fetch(cut, digest);
  }
  ASSERT_EQ(fs::file_size(Target().partialPath), 200000u);
  CdnProcess cdn({"--port", port, root.path.string()});
  {
    // Opening for reading as well as writing keeps the contents, where writing alone would empty
    // the file. One byte is replaced in place: offset 1000 held (131000 + 1) & 0xff = 0xb9. The
    // length stays 200000, so the download still resumes from there.
    std::fstream partial(Target().partialPath, std::ios::in | std::ios::out | std::ios::binary);
    partial.seekp(1000);
    partial.put('\x5a');
  }
  auto damaged = Fetch(cdn, digest);
  EXPECT_EQ(damaged->Failure(), DownloadFailure::Mismatch) << damaged->Error();
  // It did resume, so the mismatch comes from the kept half and not from a fresh transfer.
  EXPECT_EQ(damaged->ResumedFrom(), 200000);
  EXPECT_FALSE(fs::exists(Target().path));
  EXPECT_FALSE(fs::exists(Target().partialPath));
  EXPECT_FALSE(fs::exists(Target().resumePath));

  auto whole = Fetch(cdn, digest);
  EXPECT_EQ(whole->Error(), "");
  // With the damaged file removed there is nothing to go on from, so the same client starts at 0.
  EXPECT_EQ(whole->ResumedFrom(), 0);
  EXPECT_EQ(ReadText(Target().path), video);
}

TEST_F(ResumeTest, AChangedFileOrAForeignPartialFileStartsOver) {
  const std::string port = std::to_string(UnusedPort());
  {
    CdnProcess cut({"--port", port, "--cut-after", "100000", root.path.string()});
    Fetch(cut);
  }
  // The CDN now holds a new version of the video.
  std::string newer = Pattern(300'000);
  // Pattern(300'000) is the beginning of the old video, so a wrong resume would leave no trace.
  // Reversed, the new file differs from the 100000 kept bytes.
  std::reverse(newer.begin(), newer.end());
  std::ofstream(root.path / "v" / "rhyme.mp4", std::ios::binary | std::ios::trunc) << newer;
  // HTTP dates count whole seconds, so a rewrite within the same second could look unchanged. Five
  // seconds ahead makes the dates differ.
  fs::last_write_time(root.path / "v" / "rhyme.mp4",
                      fs::last_write_time(root.path / "v" / "rhyme.mp4") + 5s);
  CdnProcess cdn({"--port", port, root.path.string()});
  auto changed = Fetch(cdn);
  EXPECT_EQ(changed->Error(), "");
  // The changed file is no error: this same download drops the kept bytes and fetches everything.
  EXPECT_EQ(changed->ResumedFrom(), 0);
  EXPECT_EQ(ReadText(Target().path), newer);

  // A partial file without resume data is not trusted.
  fs::remove(Target().path);
  // The finished download left no resume file, so these four bytes stand alone. Going on from
  // offset 4 would leave "junk" at the front, and the comparison below would fail.
  WriteText(Target().partialPath, "junk");
  auto foreign = Fetch(cdn);
  EXPECT_EQ(foreign->ResumedFrom(), 0);
  EXPECT_EQ(ReadText(Target().path), newer);
}

}  // namespace
