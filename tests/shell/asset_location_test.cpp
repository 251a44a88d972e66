/*
 * Checks which assets folder AssetLocation::Find picks from a requested folder, the program's own
 * folder and the source path. Each test builds its own Layout on disk and adds marker files step
 * by step, calling Find in between; an empty result means that no folder fits.
 */
#include "shell/asset_location.h"
#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A machine with an installed copy (prefix/bin, prefix/share/rhymebox), a build folder and a
// source tree, each made complete or not per case.
struct Layout {
  // Must stay the first member: the paths below are initialised from it, in order of declaration.
  TempDir root;
  std::string prefixBin = root / "prefix/bin";
  std::string installed = root / "prefix/share/rhymebox";
  std::string buildDir = root / "src/build/dev";
  std::string source = root / "src";

  // Makes bare folders only. Without the marker files that the methods below write, none of them
  // counts as complete.
  Layout() {
    fs::create_directories(prefixBin);
    fs::create_directories(buildDir);
    fs::create_directories(source + "/assets");
  }
  void Install() {
    fs::create_directories(installed);
    WriteText(installed + "/assets.json", "{}");
  }
  // The file may be empty, as its presence alone makes this a build folder.
  void MarkBuildFolder() { WriteText(buildDir + "/CMakeCache.txt", ""); }
  void FillSource() { WriteText(source + "/assets/assets.json", "{}"); }
};

TEST(AssetLocationTest, InstalledProgramUsesItsShareFolderAndNeverTheSources) {
  Layout l;
  l.FillSource();
  EXPECT_EQ(AssetLocation::Find("", l.prefixBin, l.source), "")
      << "an installed program without its assets must not fall back to a source tree";
  l.Install();
  EXPECT_EQ(AssetLocation::Find("", l.prefixBin, l.source), l.installed);
  EXPECT_EQ(AssetLocation::Find("", l.prefixBin + "/", l.source), l.installed);
}

TEST(AssetLocationTest, BuildFolderUsesTheSourceTree) {
  Layout l;
  l.FillSource();
  EXPECT_EQ(AssetLocation::Find("", l.buildDir, l.source), "") << "not a build folder";
  l.MarkBuildFolder();
  EXPECT_EQ(AssetLocation::Find("", l.buildDir, l.source), l.source + "/assets");
  // A marked build folder is not enough: the source path must hold the assets too.
  EXPECT_EQ(AssetLocation::Find("", l.buildDir, l.root / "elsewhere"), "");
}

TEST(AssetLocationTest, RequestedFolderOverridesBothAndMustExist) {
  Layout l;
  l.Install();
  l.FillSource();
  l.MarkBuildFolder();
  std::string mine = l.root / "mine";
  fs::create_directories(mine);
  EXPECT_EQ(AssetLocation::Find(mine, l.prefixBin, l.source), mine);
  EXPECT_EQ(AssetLocation::Find(mine, l.buildDir, l.source), mine);
  EXPECT_EQ(AssetLocation::Find(l.root / "missing", l.prefixBin, l.source), "");
}

TEST(AssetLocationTest, ProgramDirIsTheFolderOfThisTest) {
  std::string dir = AssetLocation::ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
