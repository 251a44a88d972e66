#pragma once
// The host as a browser tab sees it: the data dir is a folder of the page's own file system,
// the identity is the build's, reachability is the browser's online flag, and the screen is
// the page's canvas. Leaving the app (quit, move to back) hands over to the page. Main thread
// only.

#include "platform/host.h"

#include <functional>

class WebHost : public Host {
 public:
  static constexpr const char* PRODUCT_NAME = "rhymebox";
  static constexpr const char* VERSION = "1.34";
  static constexpr int32_t BUNDLE_VERSION = 35;
  static constexpr const char* DEFAULT_PACKAGE_ID = "com.rhymebox.hindirhymes";

  // `dataDir` is created (with its parents) if it is not there.
  explicit WebHost(std::string dataDir);

  std::string PersistentDataPath() const override { return dataDir_; }
  std::string ProductName() const override { return PRODUCT_NAME; }
  std::string Version() const override { return VERSION; }
  int32_t BundleVersion() const override { return BUNDLE_VERSION; }
  // The "package_id" setting.
  std::string PackageId() const override;
  // The browser's language (navigator.language), a tag such as "hi-IN".
  std::string SystemLanguage() const override;
  NetworkReachability InternetReachability() const override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  float ScreenDpi() const override { return dpi_; }
  void SetSleepTimeout(int32_t timeout) override { sleepTimeout_ = timeout; }
  int32_t SleepTimeout() const override { return sleepTimeout_; }
  // The browser paces the frames: the rate is kept but not used.
  void SetTargetFrameRate(int32_t fps) override { frameRate_ = fps; }
  int32_t TargetFrameRate() const override { return frameRate_; }
  void SetLoggerEnabled(bool enabled) override;
  // The space the browser still lets the page store (its estimate), and whether it has
  // promised to keep the page's storage (asked at the first download).
  StorageFigures Storage() const override;
  void MoveTaskToBack() override;
  void Quit() override;
  bool QuitRequested() const override { return quitRequested_; }

  void SetScreenMetrics(int width, int height, float dpi);
  // Switches reachability off (the script's `net off`), whatever the browser says.
  void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
  std::function<void()> onQuit;

 private:
  std::string dataDir_;
  int width_ = 1920;
  int height_ = 1080;
  float dpi_ = 96.0f;
  int32_t sleepTimeout_ = 0;
  int32_t frameRate_ = 60;
  bool quitRequested_ = false;
  bool forcedOffline_ = false;
};
