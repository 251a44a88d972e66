#pragma once
// The one queue through which other threads hand work to the main thread. The frame drains
// it once per frame; work posted while it drains runs in the next frame.

#include <functional>

namespace MainThread {

// Thread-safe. `work` runs on the main thread during a later frame.
void Post(std::function<void()> work);

// Runs everything posted so far. Called on the main thread by the frame.
void Drain();

// Drops everything still queued (a new engine in tests).
void Clear();

}  // namespace MainThread
