#pragma once
// The one queue through which other threads hand work to the main thread. The frame drains
// it once per frame; work posted while it drains runs in the next frame. A main thread that
// sleeps between frames is woken by a post.

#include <functional>

namespace MainThread {

// Thread-safe. `work` runs on the main thread during a later frame.
void Post(std::function<void()> work);

// Runs everything posted so far and returns how many were run. Called on the main thread by
// the frame.
int Drain();

// Drops everything still queued (a new engine in tests).
void Clear();

// Waits up to `seconds` until something is posted; returns at once when work is waiting.
// Main thread.
void WaitForWork(double seconds);

// Wakes a main thread that sleeps between frames, as a post does, with nothing to run: an
// answer that the next frame looks for has arrived (a transfer's progress). Thread-safe.
void Wake();

// Called by every later Post and Wake, on the posting thread, to wake a main thread that waits
// elsewhere (a window's event queue); null for none. Must be thread-safe.
void SetWakeHook(std::function<void()> hook);

}  // namespace MainThread
