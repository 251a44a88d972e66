// rhymebox-publish on the demo's own videos: the tree it writes, a second run that changes
// nothing, a changed video that changes only its own files, the app playing the published
// content from nginx end to end and refusing a video with one wrong byte, and the input
// errors a publisher is told about.

#include "platform/desktop/sha256.h"
#include "tests/e2e/e2e_support.h"
#include "tests/web/nginx_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the publisher script and then the app as child processes, with files in a scratch folder
// as the only link between them. The fixture keeps the source in src, the published tree in out
// and the app's data in data; Publish and RunApp each block until their program ends, then load
// what it printed or traced into fields the assertions read. The first test is one long sequence
// in which each stage starts from the tree and app data left by the stage before, so its steps
// cannot be reordered. The second feeds the publisher one bad list after another and needs the
// output folder to stay absent throughout.
const char* MACHLI = "machli_jal_ki_rani";
const char* CHANDA = "chanda_mama_door_ke";

std::string Sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return hash.HexDigest();
}

// Every file below `root` with its contents and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& root) {
  // Keyed by path relative to the root, so two snapshots compare equal entry by entry, and walking
  // one yields the paths in sorted order.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // The time is kept beside the hash so that rewriting a file with the same bytes still counts
    // as a change.
    files[fs::relative(entry.path(), root).string()] = {Sha256Of(ReadAll(entry.path())),
                                                        entry.last_write_time()};
  }
  return files;
}

// Width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
  std::string bytes = ReadAll(file);
  // Width and height end at byte 24: an 8-byte signature, a 4-byte chunk length, the 4-byte chunk
  // type, then two 4-byte numbers at 16 and 20. A short or foreign file gives {0, 0}, which cannot
  // equal the size a test expects.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads a big-endian 32-bit number. Width 320 is stored as 00 00 01 40, so 1 << 8 gives 256 and
  // 0x40 adds 64. The casts matter for bytes from 0x80 up, such as the 0xB4 of height 180, which a
  // signed char would turn negative and so spoil the higher bits.
  auto word = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDemoContent(DemoContentDir())) << "demo content could not be generated";
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("rhymebox-publish-" + std::to_string(::getpid()));
    // TearDown leaves the folder of a failed test behind, so a later process with the same id
    // could otherwise start on old files.
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
  }
  void TearDown() override {
    // After a failure the folder stays, with the source, the published tree and the programs'
    // output in it.
    if (!HasFailure()) fs::remove_all(dir);
  }

  static fs::path DemoVideo(const std::string& name) {
    return DemoContentDir() / "tz/rhymes/android/hindi/videos" / (name + ".mp4");
  }
  fs::path Out() const { return dir / "out"; }
  fs::path Published(const std::string& name) const {
    return Out() / "cdn/tz/rhymes/android/hindi/videos" / (name + ".mp4");
  }
  fs::path Local(const std::string& name) const {
    return dir / "data" / "PlayLocalFolder" / name / (name + ".mp4");
  }

  // Runs the publisher; its exit status, with what it printed in `output`.
  int Publish(const std::string& extra = "") {
    // Standard output is redirected first and standard error then joined to it, so progress and
    // error messages both end up in `output`.
    std::string command = std::string(RHYMEBOX_SOURCE_DIR) + "/tools/rhymebox-publish " + extra +
                          " " + (dir / "src").string() + " " + Out().string() + " >" +
                          (dir / "publish.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    output = ReadAll(dir / "publish.txt");
    // A publisher killed by a signal gives -1, which matches neither the 0 nor the 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Remuxes a demo video into another container, as a publisher's source might come.
  bool Remux(const std::string& name, const fs::path& to) {
    // The streams are copied without re-encoding, and ffmpeg picks the container from the
    // extension of `to`. The -y is needed because the first test writes chanda.mkv twice and
    // ffmpeg would otherwise not overwrite it.
    std::string command =
        "ffmpeg -nostdin -v error -y -i " + DemoVideo(name).string() + " -c copy " + to.string();
    return std::system(command.c_str()) == 0;
  }

  // Runs the app on the published tree against `host`; its exit status, the trace in `trace`.
  int RunApp(const std::string& host, const std::string& script) {
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the app starts.
    std::ofstream(dir / "script.txt") << script;
    // The data folder is the same for each call within a test, so what one run downloads is still
    // there for the next.
    std::string command = ProgramEnv() + RHYMEBOX_BINARY_DIR "/rhymebox --headless --data-dir " +
                          (dir / "data").string() + " --assets " + (Out() / "assets").string() +
                          " --set cdn_host=" + host + " --trace " + (dir / "trace.jsonl").string() +
                          " --script " + (dir / "script.txt").string() + " 2>" +
                          (dir / "stderr.txt").string();
    int status = std::system(command.c_str());
    errors = ReadAll(dir / "stderr.txt");
    trace = ReadTrace(dir / "trace.jsonl");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string output;
  std::string errors;
  std::vector<nlohmann::json> trace;
};

TEST_F(PublishTest, TheDemosVideosBecomeATreeTheAppPlaysFromNginxEndToEnd) {
  // The source files are named differently from the entries' "name" values, which shows that
  // "name" decides the published file name: machli.mp4 becomes machli_jal_ki_rani.mp4.
  fs::copy_file(DemoVideo(MACHLI), dir / "src" / "machli.mp4");
  ASSERT_TRUE(Remux(CHANDA, dir / "src" / "chanda.mkv"));
  // Only this video brings its own picture. The other has none, yet a thumbnail of the same size
  // is expected for both.
  fs::copy_file(
      fs::path(RHYMEBOX_SOURCE_DIR) / "assets/thumbnails" / (std::string(CHANDA) + ".png"),
      dir / "src" / "chanda.png");
  // A tab splits one lyric line into two scripts, which the cue shows on two rows. The second line
  // has no tab, so both forms are covered, and the two lines make two cues.
  std::ofstream(dir / "src" / "machli.txt")
      << "मछली जल की रानी है\tmachli jal ki rani hai\nजीवन उसका पानी है\n";
  nlohmann::json list = {{"rhymes",
                          {{{"video", "machli.mp4"},
                            {"name", MACHLI},
                            {"title", "मछली जल की रानी है"},
                            {"lyrics", "machli.txt"}},
                           {{"video", "chanda.mkv"},
                            {"name", CHANDA},
                            {"title", "चंदा मामा दूर के"},
                            {"picture", "chanda.png"}}}}};
  std::ofstream(dir / "src" / "rhymes.json") << list.dump(2);
  ASSERT_EQ(Publish(), 0) << output;
  EXPECT_NE(output.find("100%"), std::string::npos) << output;

  // The content list names each video with its size and SHA-256, in the list's order.
  nlohmann::json videos = nlohmann::json::parse(ReadAll(Out() / "assets/videos.json"))["videos"];
  ASSERT_EQ(videos.size(), 2u);
  EXPECT_EQ(videos[0]["base"], MACHLI);
  EXPECT_EQ(videos[1]["base"], CHANDA);
  EXPECT_EQ(videos[1]["title"], "चंदा मामा दूर के");
  for (const auto& video : videos) {
    std::string name = video["base"];
    SCOPED_TRACE(name);
    std::string bytes = ReadAll(Published(name));
    // An empty file would agree with a listed size of 0 and the hash of nothing, so it is ruled
    // out before the comparisons.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(video["path"], "hindi/videos/" + name + ".mp4");
    EXPECT_EQ(video["size"].get<size_t>(), bytes.size());
    EXPECT_EQ(video["sha256"], Sha256Of(bytes));
    EXPECT_EQ(PngSize(Out() / "assets/thumbnails" / (name + ".png")), std::make_pair(320, 180));
  }
  // The lyrics, timed over the video, beside it on the server.
  EXPECT_EQ(videos[0]["lyrics"], std::string(MACHLI) + ".vtt");
  // A video without lyrics has no such key at all, rather than an empty one.
  EXPECT_FALSE(videos[1].contains("lyrics"));
  std::string vtt = ReadAll(Published(MACHLI).replace_extension(".vtt"));
  // Searching backwards from position 0 can match only at 0, so this tests how the file begins.
  EXPECT_EQ(vtt.rfind("WEBVTT\n", 0), 0u) << vtt;
  EXPECT_NE(vtt.find("00:00:01.000 --> "), std::string::npos) << vtt;
  EXPECT_NE(vtt.find("मछली जल की रानी है\nmachli jal ki rani hai\n"), std::string::npos) << vtt;
  // The second cue's number on a line of its own shows that the second lyric line became a
  // separate cue.
  EXPECT_NE(vtt.find("\n2\n"), std::string::npos) << vtt;
  nlohmann::json manifest = nlohmann::json::parse(ReadAll(Out() / "assets/assets.json"));
  EXPECT_EQ(manifest["thumbnail." + std::string(CHANDA)],
            "thumbnails/" + std::string(CHANDA) + ".png");
  // This demo video exists but is not in the list, so the manifest must not name a thumbnail for
  // it. The button entry below shows that the manifest also carries assets that belong to no
  // video.
  EXPECT_FALSE(manifest.contains("thumbnail.lakdi_ki_kathi"));
  EXPECT_TRUE(manifest.contains("button.exit"));
  nlohmann::json sizes =
      nlohmann::json::parse(ReadAll(Out() / "cdn/tz/rhymes/android/video-sizes.json"));
  EXPECT_EQ(sizes["hindi/videos/" + std::string(CHANDA) + ".mp4"], videos[1]["size"]);
  EXPECT_EQ(nlohmann::json::parse(ReadAll(Out() / "cdn/tz/rhymes/android/hindi/moreapps.json")),
            nlohmann::json::parse(R"({"AppsData": []})"));
  EXPECT_TRUE(
      nlohmann::json::parse(ReadAll(Out() / "cdn/tz/rhymes/android/hindi/remote-config.json"))
          .is_object());

  // The same input again: not one file is touched.
  auto before = Snapshot(Out());
  ASSERT_EQ(Publish(), 0) << output;
  EXPECT_EQ(Snapshot(Out()), before);

  // A new cut of one video: its own file and the list change, nothing else.
  ASSERT_TRUE(Remux("lakdi_ki_kathi", dir / "src" / "chanda.mkv"));
  ASSERT_EQ(Publish(), 0) << output;
  auto after = Snapshot(Out());
  std::vector<std::string> changed;
  // New paths are caught by the count test first, since at() would throw for a path missing from
  // the earlier snapshot.
  for (const auto& [path, file] : after) {
    if (before.count(path) == 0 || before.at(path) != file) changed.push_back(path);
  }
  // The order is that of the map's keys, with '.' sorting before letters. The thumbnail is absent
  // because chanda.png did not change, though the video under that name now holds another one's
  // content.
  EXPECT_EQ(changed, (std::vector<std::string>{
                         ".rhymebox-publish.json", "assets/videos.json",
                         "cdn/tz/rhymes/android/hindi/videos/" + std::string(CHANDA) + ".mp4",
                         "cdn/tz/rhymes/android/video-sizes.json"}));

  // The app, on that tree, from a real web server: downloads one video and plays it to the end.
  NginxProcess nginx(Out() / "cdn");
  ASSERT_TRUE(nginx.Started()) << nginx.Error();
  // The first tap on the video downloads it and the second plays it.
  std::string script = std::string("wait-for scene_loaded scene=MainScene 20\n") + "tap " + MACHLI +
                       "\nwait-for download_done name=" + MACHLI + " unless=download_failed 60\n" +
                       "wait 1\ntap " + MACHLI + "\nwait-for video_ended name=" + MACHLI +
                       " 60\nquit\n";
  ASSERT_EQ(RunApp(nginx.Host(), script), 0) << errors;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole videos, as EXPECT_EQ
  // would.
  EXPECT_TRUE(ReadAll(Local(MACHLI)) == ReadAll(Published(MACHLI)));
  // Its lyrics came with it and the player read both cues.
  auto loaded = EventsNamed(trace, "lyrics_loaded");
  ASSERT_FALSE(loaded.empty()) << errors;
  // A missing count reads as 0 and fails the check instead of throwing.
  EXPECT_EQ(loaded[0].value("cues", 0), 2);
  auto ended = NamesOf(trace, "video_ended");
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.front(), MACHLI);
  EXPECT_TRUE(EventsNamed(trace, "dialog_shown").empty());

  // One wrong byte on the server: refused, nothing kept; mended, the next tap fetches it.
  std::string good = ReadAll(Published(CHANDA));
  std::string bad = good;
  // Flipping the lowest bit, as 0x40 to 0x41, keeps the length the same, so the listed size still
  // matches and only the hash can reveal the change.
  bad[bad.size() / 2] ^= 0x01;
  std::ofstream(Published(CHANDA), std::ios::binary | std::ios::trunc) << bad;
  std::string tapChanda = std::string("wait-for scene_loaded scene=MainScene 20\n") + "tap " +
                          CHANDA + "\nwait-for download_failed name=" + CHANDA +
                          " unless=download_done 60\nquit\n";
  // The app still exits with 0 here, because the failed download is the event this script waits
  // for.
  ASSERT_EQ(RunApp(nginx.Host(), tapChanda), 0) << errors;
  auto failed = EventsNamed(trace, "download_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0].value("reason", "").find("SHA-256"), std::string::npos) << failed[0];
  // Neither the finished file nor the partial one may remain, or the next run would not start from
  // a clean download.
  EXPECT_FALSE(fs::exists(Local(CHANDA)));
  EXPECT_FALSE(fs::exists(Local(CHANDA).string() + ".part"));

  // The content list was not touched, so restoring the bytes makes its hash valid again without
  // publishing anew.
  std::ofstream(Published(CHANDA), std::ios::binary | std::ios::trunc) << good;
  std::string again = std::string("wait-for scene_loaded scene=MainScene 20\n") + "tap " + CHANDA +
                      "\nwait-for download_done name=" + CHANDA +
                      " unless=download_failed 60\nquit\n";
  ASSERT_EQ(RunApp(nginx.Host(), again), 0) << errors;
  EXPECT_TRUE(ReadAll(Local(CHANDA)) == good);
}

// Each bad input is told in words that point at the entry, and nothing is written.
TEST_F(PublishTest, ABadListOrVideoIsReportedBeforeAnythingIsWritten) {
  fs::copy_file(DemoVideo(MACHLI), dir / "src" / "machli.mp4");
  std::ofstream(dir / "src" / "broken.mp4") << "this is not a video";
  // This is a readable video beside the source folder, so its location is the only ground for
  // refusing it.
  fs::create_directories(dir / "elsewhere");
  fs::copy_file(DemoVideo(MACHLI), dir / "elsewhere" / "outside.mp4");
  // An empty `list` means that no rhymes.json is written at all. Each string in `said` must appear
  // in the output.
  struct Case {
    std::string list;
    std::vector<std::string> said;
  };
  // Messages count entries from 1 and, where no name is given, use the video's file name without
  // its extension, as in "rhyme 1 (machli)". Names differing only in case collide: Fish in entry 1
  // blocks fish in entry 2.
  const std::vector<Case> cases = {
      {"", {"rhymes.json is missing"}},
      {R"({"rhymes": [)", {"is not valid JSON"}},
      {R"({"rhymes": []})", {"needs a non-empty \"rhymes\" list"}},
      {R"({"rhymes": [{"video": "broken.mp4", "title": "टूटा"}]})",
       {"broken.mp4: not a video ffmpeg can read"}},
      {R"({"rhymes": [{"video": "none.mp4", "title": "कुछ नहीं"}]})",
       {"\"video\" none.mp4 is not a file"}},
      {R"({"rhymes": [{"video": "machli.mp4"}]})", {"rhyme 1 (machli): no title"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "  "}]})", {"no title"}},
      {R"({"rhymes": [{"video": "../elsewhere/outside.mp4", "title": "बाहर"}]})",
       {"outside the source folder"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "a\nb"}]})", {"line break"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": "../up"}]})",
       {"the name \"../up\" cannot be a file name"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": "a/b"}]})",
       {"the name \"a/b\" cannot be a file name"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": ".hidden"}]})",
       {"cannot be a file name"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": "two words"}]})",
       {"cannot be a file name"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": "मछली"}]})",
       {"cannot be a file name"}},
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": ""}]})",
       {"the name \"\" cannot be a file name"}},
      // Every problem at once, each with its entry.
      {R"({"rhymes": [{"video": "machli.mp4", "title": "मछली", "name": "Fish"},
                      {"video": "machli.mp4", "title": "मछली", "name": "fish"},
                      {"video": "machli.mp4", "name": "third"}]})",
       {"rhyme 2 (fish): the name fish is taken by rhyme 1", "rhyme 3 (third): no title"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Clears the list of the case before; removing a file that is not there is no error.
    fs::remove(dir / "src" / "rhymes.json");
    if (!c.list.empty()) std::ofstream(dir / "src" / "rhymes.json") << c.list;
    // Exactly 1 is expected, so a script the shell cannot find, which gives 127, does not pass as
    // a reported error.
    EXPECT_EQ(Publish("--quiet"), 1) << output;
    for (const auto& text : c.said) EXPECT_NE(output.find(text), std::string::npos) << output;
    // The cases share one fixture, so a folder created by one of them would fail the later ones
    // too.
    EXPECT_FALSE(fs::exists(Out()));
  }
}

}  // namespace
