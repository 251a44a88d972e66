/*
 * Getters read the fields at each call, so a test can change an answer between two calls, and the
 * setters write to those same fields. No setting is acted on; it is only recorded.
 */
#pragma once
// A scriptable host: every answer is a public field a test can set, and the activity's
// operations are counted.

#include "platform/host.h"

class FakeHost : public Host {
 public:
  std::string PersistentDataPath() const override { return persistentDataPath; }
  std::string ProductName() const override { return productName; }
  std::string Version() const override { return version; }
  int32_t BundleVersion() const override { return bundleVersion; }
  std::string PackageId() const override { return packageId; }
  std::string SystemLanguage() const override { return systemLanguage; }
  NetworkReachability InternetReachability() const override { return reachability; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  float ScreenDpi() const override { return screenDpi; }
  // Stored as given, negative values included, with no range check.
  void SetSleepTimeout(int32_t timeout) override { sleepTimeout = timeout; }
  int32_t SleepTimeout() const override { return sleepTimeout; }
  void SetTargetFrameRate(int32_t fps) override { targetFrameRate = fps; }
  int32_t TargetFrameRate() const override { return targetFrameRate; }
  void SetLoggerEnabled(bool enabled) override { loggerEnabled = enabled; }
  // Leaves quitRequested alone, so a test can tell going to the background from quitting.
  void MoveTaskToBack() override { ++moveTaskToBackCount; }
  // Returns to the caller, so the code after it still runs. Two calls leave quitCount at 2 and
  // quitRequested true, which stays so until a test resets it.
  void Quit() override {
    ++quitCount;
    quitRequested = true;
  }
  bool QuitRequested() const override { return quitRequested; }
  StorageFigures Storage() const override { return storage; }

  // Only handed out: this class does not create the folder, and every instance starts with the
  // same path.
  std::string persistentDataPath = "/tmp/rhymebox-fake-data";
  StorageFigures storage;
  std::string productName = "rhymebox";
  std::string version = "1.34";
  int32_t bundleVersion = 35;
  std::string packageId = "com.rhymebox.hindirhymes";
  // A locale name as a desktop's environment gives it ("hi_IN.UTF-8"); empty: unknown.
  std::string systemLanguage;
  // Starts as reachable, so a test of offline behaviour must change it first.
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int screenWidth = 1920;
  int screenHeight = 1080;
  float screenDpi = 96.0f;
  int32_t sleepTimeout = 0;
  int32_t targetFrameRate = -1;
  bool loggerEnabled = true;
  int moveTaskToBackCount = 0;
  int quitCount = 0;
  bool quitRequested = false;
};
