// The hash of a file that is still being written, read back behind the writer.

#include "platform/desktop/file_hasher.h"
#include "engine/core/jobs.h"
#include "platform/desktop/sha256.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 7;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string Sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return hash.HexDigest();
}

TEST(FileHasherTest, FollowsTheWritesAndHashesWhatIsOnDisk) {
  struct Case {
    size_t kept;   // bytes in the file before the hasher starts
    size_t piece;  // bytes written at a time after that
    size_t total;
  };
  // Pieces below, at and across the point where the writer wakes the thread; a resumed file.
  const std::vector<Case> cases = {
      {0, 16 << 10, 3'000'000},
      {0, 1 << 20, 4 << 20},
      {1'500'000, 7'000, 2'600'000},
      {0, 100, 100},
      {0, 1, 0},
  };
  TempDir dir;
  JobPool jobs(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("kept " + std::to_string(c.kept) + " piece " + std::to_string(c.piece));
    const std::string bytes = Bytes(c.total);
    int fd = ::open((dir / "file.part").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), c.kept, 0), static_cast<ssize_t>(c.kept));
    FileHasher hasher(fd, static_cast<int64_t>(c.kept), jobs);
    for (size_t at = c.kept; at < c.total; at += c.piece) {
      size_t n = std::min(c.piece, c.total - at);
      ASSERT_EQ(::pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)),
                static_cast<ssize_t>(n));
      hasher.Advance(static_cast<int64_t>(at + n));
    }
    ::close(fd);  // the hasher reads through a descriptor of its own
    std::string error;
    EXPECT_EQ(hasher.Finish(static_cast<int64_t>(c.total), error), Sha256Of(bytes));
    EXPECT_EQ(error, "");
  }
}

TEST(FileHasherTest, AFileShorterThanWrittenIsAnErrorNotADigest) {
  TempDir dir;
  int fd = ::open((dir / "file.part").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string bytes = Bytes(1000);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), 1000);
  JobPool jobs(1);
  FileHasher hasher(fd, 1000, jobs);
  ASSERT_EQ(::ftruncate(fd, 500), 0);
  ::close(fd);
  std::string error;
  EXPECT_EQ(hasher.Finish(1000, error), "");
  EXPECT_NE(error.find("not as long"), std::string::npos) << error;
}

// Dropped before the end (an aborted download): nothing waits for bytes, and a job still queued
// for it runs later without it.
TEST(FileHasherTest, ADroppedHasherStopsAtOnce) {
  TempDir dir;
  int fd = ::open((dir / "file.part").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string bytes = Bytes(3 << 20);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  JobPool jobs(1);
  { FileHasher idle(fd, 0, jobs); }
  std::promise<void> release;
  jobs.Run([gate = release.get_future().share()] { gate.wait(); });
  {
    // Its job waits behind the one above.
    FileHasher hasher(fd, static_cast<int64_t>(bytes.size()), jobs);
  }
  ::close(fd);
  release.set_value();
  jobs.WaitIdle();
}

}  // namespace
