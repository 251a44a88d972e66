// The data dir's rules on the desktop: whose folder may hold the app's data, and that no file
// the app writes, reads or deletes is reached through a link planted in its place.

#include "engine/run/trace.h"
#include "foundation/local_storage.h"
#include "platform/desktop/atomic_file.h"
#include "platform/desktop/data_dir.h"
#include "platform/desktop/desktop_file_service.h"
#include "platform/desktop/instance_lock.h"
#include "platform/desktop/jsonl_analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Uses symlink_status so that a link reports its own mode and not its target's. A link left where
// a private file is expected then fails the comparison on Linux, where links show 0777.
fs::perms ModeOf(const fs::path& path) {
  return fs::symlink_status(path).permissions() & fs::perms::all;
}

// Mode 0600, compared exactly, so an extra bit for group or others fails the test.
constexpr fs::perms PRIVATE_FILE = fs::perms::owner_read | fs::perms::owner_write;

// A data dir with a file outside it that nothing may change.
struct Planted {
  // The victim lies beside the data folder, inside the same temporary directory, so it is outside
  // the data dir yet still removed at the end. The mode is set explicitly so that the umask cannot
  // leave a folder that the data dir rules refuse.
  Planted() {
    data = dir.path / "data";
    fs::create_directory(data);
    ::chmod(data.c_str(), 0700);
    victim = dir / "victim.txt";
    WriteText(victim, "keep me");
  }
  TempDir dir;
  fs::path data;
  std::string victim;
};

// Being readable by others is put right, while being writable by others is refused: an existing
// 0755 folder is accepted and tightened to 0700, but 0770 is turned down with the mode in the
// message. Refused rows leave "after" empty because it is compared only when no problem is
// expected.
TEST(DataDir, OnlyAFolderOfTheUsersOwnThatNoOneElseCanWriteIsUsed) {
  TempDir dir;
  struct Case {
    const char* name;
    mode_t mode;  // 0: not made beforehand
    bool foreign;
    std::string problem;
    fs::perms after;
  };
  const std::vector<Case> cases = {
      {"fresh", 0, false, "", fs::perms::owner_all},
      {"readable", 0755, false, "", fs::perms::owner_all},
      {"group-writable", 0770, false, "group or others can write to it (mode 0770)", {}},
      {"anybody", 0777, false, "group or others can write to it (mode 0777)", {}},
      {"foreign", 0700, true, "it belongs to another user (uid 65534)", {}},
  };
  for (const Case& c : cases) {
    fs::path path = dir.path / c.name;
    if (c.mode != 0) {
      // The mode of a new folder depends on the umask, so chmod sets the exact bits. With a umask
      // of 022 the 0770 row would otherwise be made as 0755 and be accepted.
      fs::create_directory(path);
      ::chmod(path.c_str(), c.mode);
    }
    if (c.foreign && ::chown(path.c_str(), 65534, 65534) != 0) continue;  // not root
    // The path goes in with a trailing slash and must come back without it, also when the folder
    // is refused.
    DataDir::Prepared prepared = DataDir::Prepare(path.string() + "/");
    EXPECT_EQ(prepared.path, path.string()) << c.name;
    EXPECT_EQ(prepared.problem, c.problem) << c.name;
    if (c.problem.empty()) {
      EXPECT_EQ(ModeOf(path), c.after) << c.name;
    }
  }
  // A link is followed only when the user made it.
  fs::create_directory(dir.path / "real");
  fs::create_directory_symlink(dir.path / "real", dir.path / "mine");
  EXPECT_EQ(DataDir::Prepare((dir.path / "mine").string()).problem, "");
  fs::create_directory_symlink(dir.path / "real", dir.path / "planted");
  // lchown changes the owner of the link itself, and "real" still belongs to the user, so the
  // link's owner is the only ground for refusal. Without the right to change owners the call fails
  // and the check is skipped.
  if (::lchown((dir.path / "planted").c_str(), 65534, 65534) == 0) {
    EXPECT_EQ(DataDir::Prepare((dir.path / "planted").string()).problem,
              "it is a symbolic link that belongs to another user (uid 65534)");
  }
  // The folder is still 0777 from the loop above. A second refusal shows that the first one did
  // not quietly change the mode, which would have made the folder acceptable now.
  EXPECT_EQ(DataDir::Prepare((dir.path / "anybody").string()).problem.empty(), false);
}

TEST(DataDir, AFolderBelowTheDataDirIsNeverALink) {
  Planted planted;
  ASSERT_EQ(DataDir::Prepare(planted.data.string()).problem, "");
  std::string error;
  // Neither folder exists yet, so this call has to create both levels, and the parent gets mode
  // 0700 as well.
  EXPECT_TRUE(DataDir::CheckFolder((planted.data / "PlayLocalFolder/rhyme").string(), true, error));
  EXPECT_EQ(ModeOf(planted.data / "PlayLocalFolder"), fs::perms::owner_all);
  fs::create_directory(planted.dir.path / "elsewhere");
  fs::create_directory_symlink(planted.dir.path / "elsewhere", planted.data / "MoreAppsData");
  // The link is the parent and not the last part of the path, so every level below the data dir
  // has to be looked at. The error names the link itself, and nothing may be created in its
  // target.
  EXPECT_FALSE(DataDir::CheckFolder((planted.data / "MoreAppsData/x").string(), true, error));
  EXPECT_EQ(error,
            "refusing \"" + (planted.data / "MoreAppsData").string() + "\": it is a symbolic link");
  EXPECT_FALSE(fs::exists(planted.dir.path / "elsewhere" / "x"));
}

TEST(AtomicFile, WritesReplaceALinkAtTheNameAndNeverWriteThroughOne) {
  Planted planted;
  std::string path = (planted.data / "prefs.json").string();
  // Links at the old fixed temporary name and at the file itself.
  fs::create_symlink(planted.victim, path + ".tmp");
  fs::create_symlink(planted.victim, path);
  std::string error;
  // A plain open for writing at either name would follow the link and overwrite the victim. The
  // name must end up as a regular file of its own, with the link gone.
  ASSERT_TRUE(AtomicFile::Write(path, "{}", error)) << error;
  EXPECT_EQ(ReadText(planted.victim), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  EXPECT_EQ(ModeOf(path), PRIVATE_FILE);
  EXPECT_EQ(ReadText(path), "{}");
  // Nothing is left behind under a temporary name.
  for (const auto& entry : fs::directory_iterator(planted.data)) {
    // The second name is the link planted above, which may still be there. Any other entry would
    // be a leftover of the write.
    EXPECT_TRUE(entry.path().filename() == "prefs.json" ||
                entry.path().filename() == "prefs.json.tmp")
        << entry.path();
  }
}

TEST(AtomicFile, ReadsRefuseLinksFifosAndFilesPastTheCap) {
  Planted planted;
  std::string text;
  std::string error;
  fs::create_symlink(planted.victim, planted.data / "link");
  EXPECT_EQ(AtomicFile::Read((planted.data / "link").string(), text, error),
            AtomicFile::ReadResult::Failed);
  EXPECT_NE(error.find("it is a symbolic link"), std::string::npos) << error;
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader without a guard
  // would hang here and not return Failed.
  ASSERT_EQ(::mkfifo((planted.data / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(AtomicFile::Read((planted.data / "fifo").string(), text, error),
            AtomicFile::ReadResult::Failed);
  // The victim holds 7 bytes. A cap of 4 fails and leaves the text empty, while a cap of 7
  // succeeds because the limit itself is allowed.
  EXPECT_EQ(AtomicFile::Read(planted.victim, text, error, 4), AtomicFile::ReadResult::Failed);
  EXPECT_EQ(text, "");
  EXPECT_EQ(AtomicFile::Read(planted.victim, text, error, 7), AtomicFile::ReadResult::Ok);
  EXPECT_EQ(text, "keep me");
}

TEST(PrivateFiles, TheLockAndTheAnalyticsLogAreNeverOpenedThroughALink) {
  Planted planted;
  // The link's target does not exist, so an open that creates files and follows links would make
  // it. That is why its absence is checked after the failed Acquire.
  fs::create_symlink(planted.dir.path / "made-by-lock", planted.data / InstanceLock::FILE_NAME);
  InstanceLock lock;
  std::string error;
  EXPECT_EQ(lock.Acquire(planted.data.string(), error), InstanceLock::Result::Failed);
  EXPECT_NE(error.find("it is a symbolic link"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(planted.dir.path / "made-by-lock"));

  fs::create_symlink(planted.victim, planted.data / "analytics.jsonl");
  JsonlAnalytics analytics(planted.data.string());
  EXPECT_FALSE(analytics.LogEvent("app_open", "p", "v"));
  EXPECT_EQ(ReadText(planted.victim), "keep me");

  // With the links gone the same operations must succeed, which ties the failures above to the
  // links and not to the folder. The new files must also be private from the start.
  fs::remove(planted.data / "analytics.jsonl");
  EXPECT_TRUE(JsonlAnalytics(planted.data.string()).LogEvent("app_open", "p", "v"));
  EXPECT_EQ(ModeOf(planted.data / "analytics.jsonl"), PRIVATE_FILE);
  fs::remove(planted.data / InstanceLock::FILE_NAME);
  EXPECT_EQ(lock.Acquire(planted.data.string(), error), InstanceLock::Result::Acquired);
  EXPECT_EQ(ModeOf(planted.data / InstanceLock::FILE_NAME), PRIVATE_FILE);
}

// Here the file is an ordinary one and only the folder above it is a link, so a check of the last
// path component alone would let all four operations through.
TEST(PrivateFiles, NothingIsReadWrittenListedOrDeletedThroughALinkedFolder) {
  Planted planted;
  ASSERT_EQ(DataDir::Prepare(planted.data.string()).problem, "");
  fs::path elsewhere = planted.dir.path / "elsewhere";
  fs::create_directory(elsewhere);
  WriteText((elsewhere / "MoreAppData.json").string(), "theirs");
  fs::create_directory_symlink(elsewhere, planted.data / "MoreAppsData");
  std::string inside = (planted.data / "MoreAppsData" / "MoreAppData.json").string();
  DesktopFileService files;
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(files.Write(inside, "ours", error));
  EXPECT_FALSE(files.Read(inside, bytes, error));
  EXPECT_TRUE(files.List((planted.data / "MoreAppsData").string()).empty());
  EXPECT_FALSE(files.Delete(inside));
  EXPECT_EQ(ReadText((elsewhere / "MoreAppData.json").string()), "theirs");

  // The erase of every video leaves a linked folder and what it points to alone.
  fs::create_directory_symlink(elsewhere, planted.data / "PlayLocalFolder");
  // The delete must neither descend into the link's target nor remove the link itself.
  LocalStorage::DeleteFolder((planted.data / "PlayLocalFolder").string());
  EXPECT_TRUE(fs::exists(elsewhere / "MoreAppData.json"));
  EXPECT_TRUE(fs::is_symlink(planted.data / "PlayLocalFolder"));
}

TEST(PrivateFiles, TheTraceIsTheUsersAlone) {
  TempDir dir;
  std::string existing = dir / "old.jsonl";
  WriteText(existing, "");
  ::chmod(existing.c_str(), 0644);
  // The new file gets its mode when it is created, whereas the existing one starts at 0644 and
  // must be narrowed when the trace opens it.
  for (const std::string& path : {dir / "new.jsonl", existing}) {
    ASSERT_TRUE(Trace::OpenFile(path));
    Trace::Emit("url_opened", {{"url", "mailto:a@b"}});
    Trace::Close();
    EXPECT_EQ(ModeOf(path), PRIVATE_FILE) << path;
  }
}

}  // namespace
