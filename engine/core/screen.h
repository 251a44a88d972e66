#pragma once
// The window's drawable size in pixels, set by the backend when it opens or resizes the
// window (headless: whatever the run asks for). Main thread only.

namespace Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace Screen
