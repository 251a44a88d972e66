/*
 * Keeps the drawable size in two file-level variables, 1920 by 1080 until SetSize changes them.
 */
#include "engine/core/screen.h"

namespace {
int screenWidth = 1920;
int screenHeight = 1080;
}  // namespace

namespace Screen {
int width() {
  return screenWidth;
}
int height() {
  return screenHeight;
}
void SetSize(int width, int height) {
  // Zero and negative sizes become 1, so dividing by either dimension stays defined.
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
}
}  // namespace Screen
