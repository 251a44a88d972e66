#pragma once
// The engine's backend on SDL2: a resizable window (hardware renderer with vsync, falling
// back to software) or, headless, an offscreen software surface of a set size. It turns the
// window's mouse, touch, keys, text and minimise/restore into the input model's events, and
// draws the canvases. A window is drawn again only where what it shows has changed (all of
// it when the window system asks, or on a GPU), and headless runs draw only when a screenshot
// asks, so an idle screen costs next to nothing. Main thread only.

#include "engine/core/engine.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/ui_renderer.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class SdlBackend : public EngineBackend {
 public:
  struct Options {
    bool headless = false;
    // The headless surface's size; the window's first size (0 x 0: a 16:9 window that fits the
    // display). A window never opens larger than the display's usable area.
    int width = 1920;
    int height = 1080;
    std::string title = "rhymebox";
    // Headless: draw each frame as a window would, without presenting it (benchmarks).
    bool drawEveryFrame = false;
    // Told the drawable size in pixels and the display's dots per inch whenever they change.
    std::function<void(int width, int height, float dpi)> onScreenMetrics = nullptr;
  };

  explicit SdlBackend(Options options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False when neither a window nor a renderer could be made (the reason was logged).
  bool IsOpen() const { return renderer_ != nullptr; }
  bool IsHeadless() const { return options_.headless; }
  // "WxH" such as "1280x720"; false for anything else.
  static bool ParseSize(const std::string& text, int& width, int& height);

  // The window's size in screen points when it is not full screen (the last such size while it
  // is); false headless.
  bool WindowedSize(int& width, int& height) const;
  // The largest 16:9 size within nine tenths of a usable area, or the size asked for, shrunk
  // (keeping its shape) to fit within those nine tenths; 0 x 0 asks for the former.
  static void FitToDisplay(int usableWidth, int usableHeight, int& width, int& height);

  // Minimises the window; headless, sends the app to the background.
  void MoveToBack();

  void PollEvents() override;
  void Render() override;
  // Headless, waits for posted work; with a window, for the window's next event (a post
  // wakes it with an event of its own).
  void WaitForInput(double seconds) override;

  // Draws the current frame and writes it as a PNG; false with `error` set when it cannot.
  bool Screenshot(const std::string& path, std::string& error);
  // Draws the current frame without presenting it (benchmarks, screenshots). What it drew may
  // be newer than what the window shows, so the next Render draws and shows the whole frame.
  void DrawFrame();
  void Present();

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  UIRenderer* UI() const { return ui_.get(); }
  FontLibrary& Fonts() { return fonts_; }

 private:
  void OpenWindow();
  void OpenHeadless();
  void UpdateScreenSize();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  Vector2 WindowToPixels(float x, float y) const;
  int PointerFor(SDL_FingerID finger, bool allocate);
  void ToggleFullscreen();

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* renderer_ = nullptr;
  FontLibrary fonts_;
  std::unique_ptr<UIRenderer> ui_;
  bool videoStarted_ = false;
  bool minimised_ = false;
  bool textInputOn_ = false;
  bool exposed_ = true;       // the window must be drawn again whatever it shows
  bool keepsPixels_ = false;  // the target keeps its pixels between frames
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  Uint64 lastToggleTicks_ = 0;  // SDL ticks of the last full-screen toggle
  Uint32 wakeEvent_ = 0;        // the event type a post to the main thread pushes
  std::map<SDL_FingerID, int> fingers_;
};
