#pragma once
// What the app does when a subsystem tells it something that belongs to a part above that
// subsystem: each lower layer declares the events it raises (the player screen's banner,
// interstitial, analytics and end-of-day events; the home screen's buttons; the music switch;
// a pushed update's store page), and WireShellCalls() subscribes the parts that answer them.
// Calls down the layers are plain calls and need nothing here. The subscriptions live in the
// running app and end with it. Main thread only.

void WireShellCalls();
