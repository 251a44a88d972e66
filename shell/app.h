#pragma once
// The running app: its composition root. Each program's start builds one (the desktop program
// in a window or headless, the benchmarks' headless app, the browser build) and so does every
// test world, once the outside services are installed. It makes, in this order, the app's
// scope (every value that the app's parts keep for the run, and the components that others
// reach through `Instance`), the values taken from the settings (the content host and the
// catalogue link, the support mail, the ad accounts), the shell's answers to the
// events that the subsystems raise, and the engine (with the video library's look at its
// downloads among its platform pumps) and the app's scenes and prefabs. Destroying it
// undoes them in the reverse order: the engine's objects go first, the scope last. A new App starts
// from nothing that an earlier one left. One at a time; main thread only.

#include "engine/core/app_scope.h"

#include <memory>

class Clock;
class Engine;
class Settings;

class App {
 public:
  // `settings`: the built-in settings with the user's file and the command line's over them.
  // `clock`: the engine's time source; it outlives the app.
  App(const Settings& settings, Clock& clock);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Engine& engine() { return *engine_; }

 private:
  AppScope scope_;
  std::unique_ptr<Engine> engine_;
};
