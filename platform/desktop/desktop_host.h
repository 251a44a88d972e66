#pragma once
// The host as the desktop program sees it: an XDG data dir, the build's identity, the
// network interfaces for reachability, and the window's metrics and operations, which the
// window backend plugs in. Main thread only.

#include <chrono>
#include <functional>
#include <string>

#include "platform/desktop/data_dir.h"
#include "platform/host.h"

class DesktopHost : public Host {
 public:
  static constexpr const char* PRODUCT_NAME = "rhymebox";
  static constexpr const char* VERSION = "1.34";
  static constexpr int32_t BUNDLE_VERSION = 35;
  static constexpr const char* DEFAULT_PACKAGE_ID = "com.rhymebox.hindirhymes";

  // `dataDir` empty: DefaultDataDir(). The directory is created with its parents and checked
  // (see DataDir::Prepare).
  explicit DesktopHost(const std::string& dataDir = "");

  // The absolute data dir for `dataDir` ("" for the default), created with its missing
  // parents, each private to the user (0700), and checked: another user's folder, or one
  // that group or others can write to, is refused; the user's own is made 0700.
  static DataDir::Prepared PrepareDataDir(const std::string& dataDir);

  // $XDG_DATA_HOME/rhymebox when XDG_DATA_HOME is an absolute path, else
  // ~/.local/share/rhymebox.
  static std::string DefaultDataDir();

  std::string PersistentDataPath() const override { return dataPath; }
  // Whether the data dir exists and passed its checks.
  bool DataDirReady() const { return dataProblem.empty(); }
  // Why the data dir cannot be used ("" when it can).
  const std::string& DataDirProblem() const { return dataProblem; }
  std::string ProductName() const override { return PRODUCT_NAME; }
  std::string Version() const override { return VERSION; }
  int32_t BundleVersion() const override { return BUNDLE_VERSION; }
  // The "package_id" setting.
  std::string PackageId() const override;
  // The messages' locale of the environment: LC_ALL, else LC_MESSAGES, else LANG (the first
  // that is set and not empty), as POSIX orders them.
  std::string SystemLanguage() const override;
  // The same over any environment (for tests); `get` returns null for an unset variable.
  static std::string LocaleFrom(const char* (*get)(const char* name));

  NetworkReachability InternetReachability() const override;
  // The script's "net off": reports NotReachable whatever the interfaces say.
  void SetForcedOffline(bool offline) { forcedOffline = offline; }

  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  float ScreenDpi() const override { return screenDpi; }
  // Called by the window backend once it knows the display.
  void SetScreenMetrics(int width, int height, float dpi);

  void SetSleepTimeout(int32_t timeout) override { sleepTimeout = timeout; }
  int32_t SleepTimeout() const override { return sleepTimeout; }
  void SetTargetFrameRate(int32_t fps) override { targetFrameRate = fps; }
  int32_t TargetFrameRate() const override { return targetFrameRate; }
  void SetLoggerEnabled(bool enabled) override;

  void MoveTaskToBack() override;
  void Quit() override;
  bool QuitRequested() const override { return quitRequested; }

  // Set by the window backend: minimise the window, end the frame loop.
  std::function<void()> onMoveTaskToBack;
  std::function<void()> onQuit;

 private:
  std::string dataPath;
  std::string dataProblem;
  bool forcedOffline = false;
  int screenWidth = 1920;
  int screenHeight = 1080;
  float screenDpi = 96.0f;
  int32_t sleepTimeout = 0;
  int32_t targetFrameRate = 60;
  bool quitRequested = false;
  // The interface scan is a system call; callers may ask every frame.
  mutable std::chrono::steady_clock::time_point lastScan;
  mutable bool scanned = false;
  mutable NetworkReachability lastReachability = NetworkReachability::NotReachable;
};
