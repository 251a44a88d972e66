#pragma once
// A world with one canvas at the reference resolution, a virtual clock and pointer helpers
// that work in canvas units (converted to window pixels as the backend would send them).

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"

#include <gtest/gtest.h>

#include <string>

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Screen::SetSize(1920, 1080);
    canvas = engine.AddToActiveScene(GameObject::Create("Canvas"));
    canvas->AddComponent<Canvas>();
  }
  ~UiTest() override { Screen::SetSize(1920, 1080); }

  void Frame(double seconds = 1.0 / 60.0) {
    clock.Advance(seconds);
    engine.RunFrame();
  }
  void Run(double seconds) {
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }

  // An object under `parent` (the canvas by default) centred at a canvas point.
  GameObject* Box(const std::string& name, Vector2 centre, Vector2 size,
                  GameObject* parent = nullptr, bool withImage = true) {
    GameObject* o = (parent ? parent : canvas)->CreateChild(name);
    if (!parent) {
      o->transform.anchorMin = o->transform.anchorMax = {0.0f, 0.0f};
      o->transform.anchoredPosition = centre;
    } else {
      o->transform.anchoredPosition = centre;
    }
    o->transform.sizeDelta = size;
    if (withImage) o->AddComponent<Image>();
    return o;
  }

  static Vector2 Px(Vector2 canvasPoint) { return Canvas::CanvasToScreen(canvasPoint); }
  void Down(Vector2 p) { Input::PushPointerDown(Px(p).x, Px(p).y); }
  void Move(Vector2 p) { Input::PushPointerMove(Px(p).x, Px(p).y); }
  void Up(Vector2 p) { Input::PushPointerUp(Px(p).x, Px(p).y); }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
    Frame();
  }
  // Presses at `from`, moves in `steps` frames to `to`, and releases there.
  void Drag(Vector2 from, Vector2 to, int steps = 10) {
    Down(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      Move(from + (to - from) * t);
      Frame();
    }
    Up(to);
    Frame();
  }

  VirtualClock clock;
  Engine engine{clock};
  GameObject* canvas = nullptr;
};
