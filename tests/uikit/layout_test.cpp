#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/screen.h"

#include <gtest/gtest.h>

TEST(Layout, CanvasRootSpansTheReferenceResolution) {
  VirtualClock clock;
  Engine engine{clock};
  GameObject* root = engine.AddToActiveScene(GameObject::Create("ui"));
  root->AddComponent<Canvas>();
  Rect r = root->transform.GetWorldRect();
  EXPECT_FLOAT_EQ(r.width, 1920.0f);
  EXPECT_FLOAT_EQ(r.height, 1080.0f);
}
