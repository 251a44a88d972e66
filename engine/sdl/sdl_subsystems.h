#pragma once
// SDL's subsystem start and stop (SDL_InitSubSystem, SDL_QuitSubSystem, SDL_AudioInit) are not
// thread-safe: they share reference counts, the event queue's set-up and the hint list without
// a lock of their own. Any thread that starts or stops a part of SDL, or makes a window or a
// renderer (which add hint watchers), holds this lock while it does: the window's start on
// the main thread and the sound device's open on its own thread. Frames drawn meanwhile need
// no lock: they start nothing.

#include <mutex>

class SdlSubsystems {
 public:
  static std::unique_lock<std::mutex> Hold();
};
