#pragma once
// The hosting process and device: identity of the build, where its data lives, the display
// and the network as the app sees them, and the activity's own operations.

#include <cstdint>
#include <string>

// What a browser tells of the storage the app's files are kept in.
struct StorageFigures {
  // Bytes the app may still store; below 0 when not known.
  double freeBytes = -1.0;
  // Whether the browser has promised to keep the files (rather than clear them when its disk
  // runs short): 1 yes, 0 no, -1 not known.
  int kept = -1;
};

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Host {
 public:
  virtual ~Host() = default;

  // The app's persistent data directory (created when missing), without a trailing slash.
  virtual std::string PersistentDataPath() const = 0;
  virtual std::string ProductName() const = 0;
  // The version string the platform reports for the installed build ("1.34").
  virtual std::string Version() const = 0;
  virtual int32_t BundleVersion() const = 0;
  virtual std::string PackageId() const = 0;

  virtual NetworkReachability InternetReachability() const = 0;

  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Dots per inch; 0 when unknown.
  virtual float ScreenDpi() const = 0;

  // -1 keeps the screen awake while the app is in front.
  virtual void SetSleepTimeout(int32_t timeout) = 0;
  virtual int32_t SleepTimeout() const = 0;
  // Frames per second the frame loop sleeps to.
  virtual void SetTargetFrameRate(int32_t fps) = 0;
  virtual int32_t TargetFrameRate() const = 0;
  // The language the user's system is set to, as a locale name or language tag ("hi_IN.UTF-8",
  // "hi-IN", "en"); empty when the platform cannot tell.
  virtual std::string SystemLanguage() const { return ""; }
  // The platform's diagnostic logger switch.
  virtual void SetLoggerEnabled(bool enabled) = 0;
  // What the parents' settings add to the storage line about where the videos are kept (the
  // browser: the space left, and whether it keeps them); nothing known where it has nothing
  // to add.
  virtual StorageFigures Storage() const { return {}; }

  // Sends the app to the background (the window is minimised on the desktop).
  virtual void MoveTaskToBack() = 0;
  // Ends the process's frame loop cleanly after the current frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
};
