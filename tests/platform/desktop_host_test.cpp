/*
 * Checks where the desktop host keeps its data, what it reports as the app's identity, and how it
 * handles quitting, minimising, forced offline mode and logging. The data directory comes from the
 * constructor argument, else from `XDG_DATA_HOME`, else from `HOME`, and is created with its
 * parents. Environment, settings and the log switch belong to the whole process, so tests reset or
 * restore them.
 */
#include "platform/desktop/desktop_host.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "platform/settings.h"
#include "temp_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
  ScopedEnv(const char* name, const char* value) : name(name) {
    // Copied into a string because the pointer from `getenv` may stop being valid once the
    // variable is changed. A variable that was not set leaves `previous` empty, and the destructor
    // then unsets it instead of setting it to an empty text.
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Kept as a bare pointer, so the name must outlive the object; string literals do.
  const char* name;
  std::optional<std::string> previous;
};

TEST(DesktopHost, ExplicitDataDirIsCreatedWithItsParents) {
  TempDir dir;
  DesktopHost host(dir / "a/b/data/");
  EXPECT_EQ(host.PersistentDataPath(), dir / "a/b/data");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/data"));
  EXPECT_TRUE(host.DataDirReady());
}

TEST(DesktopHost, DataDirFollowsXdgDataHomeElseHome) {
  TempDir dir;
  ScopedEnv home("HOME", dir.path.c_str());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
    DesktopHost host;
    EXPECT_EQ(host.PersistentDataPath(), dir / "xdg/rhymebox");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/rhymebox"));
  }
  // Unset, empty and relative values all fall back to `HOME`. The XDG rules accept absolute paths
  // only.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv env("XDG_DATA_HOME", xdg);
    EXPECT_EQ(DesktopHost().PersistentDataPath(), dir / ".local/share/rhymebox");
  }
}

TEST(DesktopHost, IdentityAndActivityOperations) {
  TempDir dir;
  Settings::Get().Clear();
  DesktopHost host(dir.path.string());
  EXPECT_EQ(host.ProductName(), "rhymebox");
  EXPECT_EQ(host.Version(), "1.34");
  EXPECT_EQ(host.BundleVersion(), 35);
  EXPECT_EQ(host.PackageId(), "com.rhymebox.hindirhymes");
  // The setting is looked up at the call, so it overrides the built-in id on a host that already
  // exists.
  Settings::Get().Set("package_id", "com.example.other");
  EXPECT_EQ(host.PackageId(), "com.example.other");
  Settings::Get().Clear();

  int minimised = 0;
  int quits = 0;
  host.MoveTaskToBack();  // no hook yet: nothing happens
  host.onMoveTaskToBack = [&] { ++minimised; };
  host.onQuit = [&] { ++quits; };
  host.MoveTaskToBack();
  EXPECT_FALSE(host.QuitRequested());
  host.Quit();
  EXPECT_EQ(minimised, 1);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(host.QuitRequested());

  host.SetForcedOffline(true);
  EXPECT_EQ(host.InternetReachability(), NetworkReachability::NotReachable);

  bool wasEnabled = Debug::IsEnabled();
  host.SetLoggerEnabled(false);
  EXPECT_FALSE(Debug::IsEnabled());
  host.SetLoggerEnabled(true);
  EXPECT_TRUE(Debug::IsEnabled());
  Debug::SetEnabled(wasEnabled);
}

}  // namespace
