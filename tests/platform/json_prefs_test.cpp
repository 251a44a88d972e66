/*
 * Checks the preference store in its in-memory form and in the form that keeps a JSON file. A key
 * holds one value of one type, changes stay in memory until `Save`, and a save without changes
 * touches nothing. Saving replaces the file as a whole, so a crash at any point leaves either the
 * old or the new contents. On loading, a file that can't be read is moved aside under a numbered
 * name, and in a readable one the bad values are dropped and the rest kept. The last two tests
 * prove the crash rule with child processes that are killed while saving.
 */
#include "platform/desktop/json_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/fake/fake_prefs.h"
#include "temp_dir.h"

namespace {

TEST(MemoryPrefs, ReadOfAnotherTypeGivesTheDefaultAndSetOfAnotherTypeMovesTheKey) {
  FakePrefs prefs;
  prefs.SetInt("i", 7);
  prefs.SetFloat("f", 2.5f);
  prefs.SetString("s", "text");

  EXPECT_EQ(prefs.GetInt("i"), 7);
  // No conversion between types: the stored 7 isn't returned as 7.0, and the caller gets its own
  // default instead.
  EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("i", "none"), "none");
  EXPECT_EQ(prefs.GetInt("f", -1), -1);
  EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
  EXPECT_EQ(prefs.GetInt("s", -1), -1);
  EXPECT_EQ(prefs.GetString("missing", "dflt"), "dflt");

  prefs.SetString("i", "now a string");
  EXPECT_EQ(prefs.GetInt("i", -1), -1);
  EXPECT_EQ(prefs.GetString("i"), "now a string");
  // The keys i, f and s make three. If the old integer had stayed beside the new string, there
  // would be four.
  EXPECT_EQ(prefs.Values().size(), 3u);

  prefs.DeleteKey("i");
  EXPECT_FALSE(prefs.HasKey("i"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("f"));
}

TEST(MemoryPrefs, OnlyRealChangesCountAsUnsaved) {
  FakePrefs prefs;
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_TRUE(prefs.Save());
  // Setting an equal value and deleting a missing key both leave the store unchanged, so no save
  // is due.
  prefs.SetInt("a", 1);
  prefs.DeleteKey("missing");
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  prefs.SetFloat("a", 1.0f);  // same number, other type
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_EQ(prefs.saveCount, 1);
}

TEST(JsonPrefs, ValuesPersistAcrossInstancesOnlyAfterSave) {
  TempDir dir;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    JsonPrefs prefs(dir.path.string());
    prefs.SetInt("min", std::numeric_limits<int32_t>::min());
    prefs.SetInt("max", std::numeric_limits<int32_t>::max());
    prefs.SetFloat("tenth", 0.1f);
    // JSON has no number for NaN or infinity, so these two need a form of their own in the file.
    prefs.SetFloat("nan", nan);
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    prefs.SetString("text", "हिंदी \"quoted\"\nline");
    prefs.SetString("moved", "x");
    prefs.SetInt("moved", 3);
    ASSERT_TRUE(prefs.Save());
    // Never saved, and the block ends here: going out of scope must not write it.
    prefs.SetInt("unsaved", 1);
  }
  JsonPrefs prefs(dir.path.string());
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int32_t>::max());
  // Compared exactly, so the text in the file must carry enough digits to give back the same
  // float.
  EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
  EXPECT_EQ(prefs.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs.GetString("text"), "हिंदी \"quoted\"\nline");
  EXPECT_EQ(prefs.GetInt("moved"), 3);
  EXPECT_FALSE(prefs.HasKey("unsaved"));
  EXPECT_FALSE(prefs.HasUnsavedChanges());

  // The file has our shape and each key in one map only.
  auto document = nlohmann::json::parse(ReadText(prefs.Path()));
  EXPECT_EQ(document["ints"]["moved"], 3);
  EXPECT_FALSE(document["strings"].contains("moved"));
}

TEST(JsonPrefs, SaveWithoutChangesWritesNothing) {
  TempDir dir;
  JsonPrefs prefs(dir.path.string());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  // Removing the file makes a write visible: if the next `Save` wrote anything, the file would be
  // back.
  std::filesystem::remove(prefs.Path());
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(std::filesystem::exists(prefs.Path()));
  prefs.SetInt("a", 2);
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(std::filesystem::exists(prefs.Path()));
}

TEST(JsonPrefs, FailedSaveReportsFalseAndKeepsTheChangesForTheNextSave) {
  TempDir dir;
  std::filesystem::create_directory(dir / "prefs.json");  // nothing can be renamed over it
  JsonPrefs prefs(dir.path.string());
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  // A failed save has to clean up after itself: no temporary file may be left in the directory.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  std::filesystem::remove(dir / "prefs.json");
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(JsonPrefs(dir.path.string()).GetInt("a"), 1);
}

TEST(JsonPrefs, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Balanced brackets, so the nesting depth is the sole trouble. A parser that recursed once per
  // level could exhaust the stack at 200,000 levels; this one has to be turned away like any
  // unreadable file.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string bad[] = {
      "",
      "{\"ints\":{\"a\":1}",  // torn
      "[1, 2]",               // not an object
      "{\"ints\":" + deep + "}",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 40));
    TempDir dir;
    WriteText(dir / "prefs.json", text);
    // Takes the first free number in advance. The bad file must then become number 2, and the
    // older copy must keep its contents.
    WriteText(dir / "prefs.json.corrupt-1", "an older one");
    JsonPrefs prefs(dir.path.string());
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), "an older one");
    EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-2"), text);
  }
}

TEST(JsonPrefs, ABadValueIsDroppedAndEveryValueOfTheRightTypeIsKept) {
  // The session count, install year and rated flag survive whatever else is wrong.
  const std::string good = "\"SessionCounter\":7,\"InstallTimeStamp_year\":2026,\"hasratedapp\":1";
  // `kept` counts the values that survive: the three good ones plus any valid neighbour of the bad
  // one. With floats a as true and f as 0.5, a is dropped and f stays, which makes 4.
  struct Case {
    std::string text;
    size_t kept;
  };
  const Case cases[] = {
      {"{\"ints\":{" + good + ",\"a\":\"1\"}}", 3},                          // wrong type
      {"{\"ints\":{" + good + ",\"a\":1.5}}", 3},                            // not an integer
      {"{\"ints\":{" + good + ",\"a\":4294967296}}", 3},                     // out of range
      {"{\"ints\":{" + good + "},\"floats\":{\"a\":true,\"f\":0.5}}", 4},    // bad float
      {"{\"ints\":{" + good + "},\"strings\":{\"a\":5,\"s\":\"x\"}}", 4},    // bad string
      {"{\"ints\":{" + good + "},\"floats\":[1]}", 3},                       // map not an object
      {"{\"ints\":{" + good + "},\"strings\":{\"hasratedapp\":\"b\"}}", 3},  // key held twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    WriteText(dir / "prefs.json", c.text);
    JsonPrefs prefs(dir.path.string());
    EXPECT_EQ(prefs.Values().size(), c.kept);
    EXPECT_EQ(prefs.GetInt("SessionCounter"), 7);
    EXPECT_EQ(prefs.GetInt("InstallTimeStamp_year"), 2026);
    EXPECT_EQ(prefs.GetInt("hasratedapp"), 1);
    EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), c.text);
    // What was kept is on disk again at once.
    EXPECT_EQ(JsonPrefs(dir.path.string()).Values(), prefs.Values());
  }
}

// A write cut off at a given byte, as a crash in the middle of it would: the file-size limit
// kills the child with SIGXFSZ once its write reaches that many bytes.
TEST(JsonPrefs, SaveCutOffMidWriteLeavesTheOldContents) {
  TempDir dir;
  {
    JsonPrefs prefs(dir.path.string());
    prefs.SetString("blob", "old");
    ASSERT_TRUE(prefs.Save());
  }
  const std::string newBlob(100000, 'n');
  // Even the largest limit, 99990, is below the 100,000 bytes of the blob, so no save can
  // complete.
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{50000}, rlim_t{99990}}) {
    SCOPED_TRACE(limit);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Loaded before the limit is set, and the limit is set in the child, so the parent's own
      // writes stay unrestricted.
      JsonPrefs prefs(dir.path.string());
      prefs.SetString("blob", newBlob);
      rlimit fileSize{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      prefs.Save();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that finished its save would exit normally and fail this check, so each round is
    // known to have been cut off.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    JsonPrefs prefs(dir.path.string());
    EXPECT_EQ(prefs.GetString("blob"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.corrupt-1"));
  }
  // The next save after such a crash goes through.
  JsonPrefs prefs(dir.path.string());
  // Whatever the killed children left behind must not get in the way of an ordinary save.
  prefs.SetString("blob", newBlob);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(JsonPrefs(dir.path.string()).GetString("blob"), newBlob);
}

// A child saves over and over, with a large value that makes each write take a while, and is
// killed at a random moment. Whatever the moment, the file holds one complete save.
TEST(JsonPrefs, KillDuringSaveLeavesOldOrNewContents) {
  TempDir dir;
  {
    JsonPrefs prefs(dir.path.string());
    prefs.SetInt("round", -1);
    prefs.SetString("blob", "initial");
    ASSERT_TRUE(prefs.Save());
  }
  // The fixed seed repeats the delays from run to run, between 2 and 100 milliseconds; where in a
  // save the kill lands still varies.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(2000, 100000);
  int lastRound = -1;
  for (int attempt = 0; attempt < 20; ++attempt) {
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      JsonPrefs prefs(dir.path.string());
      // Continues from the round on disk, so rounds can't go backwards from one attempt to the
      // next.
      int round = prefs.GetInt("round");
      for (;;) {
        ++round;
        prefs.SetInt("round", round);
        // The letter follows from the round, which ties the two values together: round 27 gives 27
        // % 26 = 1, the letter b. A file mixing two saves would show the wrong letter.
        prefs.SetString("blob", std::string(200000, static_cast<char>('a' + round % 26)));
        prefs.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    JsonPrefs prefs(dir.path.string());
    ASSERT_FALSE(std::filesystem::exists(dir / "prefs.json.corrupt-1")) << "attempt " << attempt;
    // The default of -100 is below any real round, so a lost key fails the comparison with
    // `lastRound`, which starts at -1.
    int round = prefs.GetInt("round", -100);
    std::string blob = prefs.GetString("blob");
    ASSERT_GE(round, lastRound);
    // Until a child completes its first save, the parent's own contents must still be there
    // untouched.
    if (round == -1) {
      EXPECT_EQ(blob, "initial");
    } else {
      EXPECT_EQ(blob, std::string(200000, static_cast<char>('a' + round % 26)));
    }
    lastRound = round;
  }
  EXPECT_GT(lastRound, -1) << "no save ever completed; the test proved nothing";
}

}  // namespace
