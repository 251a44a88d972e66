#include "engine/sdl/sdl_backend.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/screen.h"
#include "engine/run/screenshots.h"
#include "engine/run/trace.h"
#include "engine/sdl/sdl_subsystems.h"
#include "engine/ui/input.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The window's first size when none is asked for: fits a laptop screen.
constexpr int DEFAULT_WINDOW_WIDTH = 1280;
constexpr int DEFAULT_WINDOW_HEIGHT = 720;
// Size events this soon after a full-screen toggle belong to the toggle.
constexpr Uint64 FULLSCREEN_SETTLE_MS = 1000;

KeyCode KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    default:
      return KeyCode::None;
  }
}

// Whether a GL renderer's driver rasterises on the CPU. The renderer's context is current on
// this thread right after it is made.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
  const char* name =
      getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
  if (!name) return false;
  Debug::Log("GL renderer: {}", name);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, soft)) return true;
  }
  return false;
}

// Whether the window should draw with SDL's software renderer from the start, decided without
// making a GPU renderer to find out: when SDL's render-driver hint asks for it, when Mesa is
// told to rasterise in software, or on X without a GPU render node (where GL can only be
// Mesa's CPU rasteriser, as under Xvfb).
bool SoftwareFromTheStart() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (hint && *hint) return std::strcmp(hint, "software") == 0;
  const char* mesa = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (mesa && *mesa && std::strcmp(mesa, "0") != 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  }
  return true;
}

}  // namespace

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {
  if (options_.headless) {
    OpenHeadless();
  } else {
    OpenWindow();
  }
  if (!renderer_) return;
  // SDL's software renderer draws into a surface that keeps its pixels from one frame to the
  // next, so only what changed need be drawn again; a GPU's back buffer is undefined after
  // a present.
  SDL_RendererInfo info;
  keepsPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  ui_ = std::make_unique<UIRenderer>(renderer_, fonts_);
  UpdateScreenSize();
  Screenshots::SetTaker(
      [this](const std::string& path, std::string& error) { return Screenshot(path, error); });
}

void SdlBackend::MoveToBack() {
  if (window_) {
    SDL_MinimizeWindow(window_);
  } else {
    // Headless there is no window to minimise: the app simply goes to the background.
    Trace::Emit("pause");
    Input::PushApplicationPause(true);
  }
}

SdlBackend::~SdlBackend() {
  MainThread::SetWakeHook(nullptr);
  Screenshots::SetTaker(nullptr);
  ui_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) {
    auto hold = SdlSubsystems::Hold();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

void SdlBackend::FitToDisplay(int usableWidth, int usableHeight, int& width, int& height) {
  if (width <= 0 || height <= 0) {
    // Room is left for the window's frame and the desktop around it.
    width = usableWidth * 9 / 10;
    height = width * 9 / 16;
    if (height > usableHeight * 9 / 10) {
      height = usableHeight * 9 / 10;
      width = height * 16 / 9;
    }
    return;
  }
  // The same room is left around a size asked for (or remembered).
  int roomWidth = usableWidth * 9 / 10;
  int roomHeight = usableHeight * 9 / 10;
  if (width <= roomWidth && height <= roomHeight) return;
  double scale =
      std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
  width = std::max(16, static_cast<int>(width * scale));
  height = std::max(16, static_cast<int>(height * scale));
}

bool SdlBackend::WindowedSize(int& width, int& height) const {
  if (!window_ || windowedWidth_ <= 0 || windowedHeight_ <= 0) return false;
  width = windowedWidth_;
  height = windowedHeight_;
  return true;
}

bool SdlBackend::ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0;
  int h = 0;
  auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
  auto [hEnd, hError] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (wError != std::errc() || hError != std::errc() || wEnd != text.data() + x ||
      hEnd != text.data() + text.size() || w < 16 || h < 16 || w > 16384 || h > 16384) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

void SdlBackend::OpenWindow() {
  // The sound device may be opening on its thread: the video start waits for that thread's
  // SDL start-up calls (a few milliseconds), never for the device itself.
  auto hold = SdlSubsystems::Hold();
  // The close button is a way out like the back key: the app asks behind its gate, so closing
  // the window must not quit by itself. SIGINT and SIGTERM still quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError("no display to open a window on ({}); run with --headless", SDL_GetError());
    return;
  }
  videoStarted_ = true;
  int w = options_.width;
  int h = options_.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    FitToDisplay(usable.w, usable.h, w, h);
  } else if (w <= 0 || h <= 0) {
    w = DEFAULT_WINDOW_WIDTH;
    h = DEFAULT_WINDOW_HEIGHT;
  }
  windowedWidth_ = w;
  windowedHeight_ = h;
  bool software = SoftwareFromTheStart();
  // The window surface must not itself be shown through GL when the renderer is software.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Debug::LogError("the window cannot be opened: {}", SDL_GetError());
    return;
  }
  if (software) {
    Debug::Log("no GPU to draw with: using SDL's software renderer");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ && !software && RasterisesInSoftware(renderer_)) {
    // A GL that draws on the CPU (Mesa's llvmpipe, as under Xvfb or without a GPU driver)
    // costs several cores for what SDL's own software renderer does on a fraction of one,
    // provided the window surface is not itself shown through that GL.
    Debug::Log("the GL driver draws in software: using SDL's software renderer instead");
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);  // it was made over to GL; a plain one again
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  } else if (!renderer_ && !software) {
    Debug::LogWarning("no hardware renderer ({}): drawing in software", SDL_GetError());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Debug::LogError("no renderer for the window: {}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    Debug::Log("drawing with the '{}' renderer", info.name);
  // Text input is off until a text field has focus (no on-screen keyboard or IME otherwise).
  SDL_StopTextInput();
  textInputOn_ = false;
  // Work posted from another thread wakes a frame loop that waits for the window's events.
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ != static_cast<Uint32>(-1)) {
    MainThread::SetWakeHook([type = wakeEvent_] {
      SDL_Event wake{};
      wake.type = type;
      SDL_PushEvent(&wake);  // thread-safe
    });
  } else {
    wakeEvent_ = 0;
  }
}

void SdlBackend::WaitForInput(double seconds) {
  if (!window_ || !wakeEvent_) {
    EngineBackend::WaitForInput(seconds);
    return;
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0)));
}

void SdlBackend::OpenHeadless() {
  int w = options_.width > 0 ? options_.width : 1920;
  int h = options_.height > 0 ? options_.height : 1080;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Debug::LogError("no memory for a {}x{} frame: {}", w, h, SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) Debug::LogError("no software renderer: {}", SDL_GetError());
}

void SdlBackend::UpdateScreenSize() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  pixelWidth_ = w;
  pixelHeight_ = h;
  Screen::SetSize(w, h);
  if (options_.onScreenMetrics) {
    float dpi = 0.0f;
    if (window_) {
      float ddpi = 0.0f;
      if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0)
        dpi = ddpi;
    } else {
      dpi = 96.0f;
    }
    options_.onScreenMetrics(w, h, dpi);
  }
}

void SdlBackend::PollEvents() {
  if (!window_) return;
  bool wanted = Input::IsTextInputActive();
  if (wanted != textInputOn_) {
    if (wanted) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
    textInputOn_ = wanted;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Input::PushQuit();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      Input::PushTextInput(event.text.text);
      break;
    // Touches arrive as finger events; SDL's mouse copies of them are skipped.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Vector2 p =
            WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          Input::PushPointerDown(p.x, p.y);
        } else {
          Input::PushPointerUp(p.x, p.y);
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Vector2 p =
            WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        Input::PushPointerMove(p.x, p.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      float x = event.tfinger.x * static_cast<float>(pixelWidth_);
      float y = event.tfinger.y * static_cast<float>(pixelHeight_);
      int id = PointerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (event.type == SDL_FINGERDOWN) {
        Input::PushPointerDown(x, y, id);
      } else if (event.type == SDL_FINGERMOTION) {
        Input::PushPointerMove(x, y, id);
      } else {
        Input::PushPointerUp(x, y, id);
        fingers_.erase(event.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) &&
          SDL_GetTicks64() - lastToggleTicks_ > FULLSCREEN_SETTLE_MS) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
      }
      UpdateScreenSize();
      exposed_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      exposed_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Input::PushCloseRequest();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimised_) {
        minimised_ = true;
        Trace::Emit("pause");
        Input::PushApplicationPause(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      exposed_ = true;
      if (minimised_) {
        minimised_ = false;
        Trace::Emit("resume");
        Input::PushApplicationPause(false);
      }
      break;
    default:
      break;
  }
}

void SdlBackend::HandleKey(const SDL_KeyboardEvent& event) {
  SDL_Keycode key = event.keysym.sym;
  bool down = event.type == SDL_KEYDOWN;
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    if (down && !event.repeat) Input::PushBackKey();
    return;
  }
  if (key == SDLK_F11) {
    if (down && !event.repeat) ToggleFullscreen();
    return;
  }
  KeyCode code = KeyOf(key);
  if (code == KeyCode::None) return;
  if (down) {
    Input::PushKeyDown(code, event.repeat != 0);
  } else {
    Input::PushKeyUp(code);
  }
}

void SdlBackend::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Debug::LogWarning("full screen cannot be toggled: {}", SDL_GetError());
  }
  // Back from full screen the window gets its windowed size again, whatever the window
  // manager does; the size events of the change itself are not the user's.
  if (full && windowedWidth_ > 0 && windowedHeight_ > 0) {
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  }
  lastToggleTicks_ = SDL_GetTicks64();
  UpdateScreenSize();
}

// Window coordinates are in screen points; the renderer may have more pixels (high DPI).
Vector2 SdlBackend::WindowToPixels(float x, float y) const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {x, y};
  return {x * static_cast<float>(pixelWidth_) / static_cast<float>(w),
          y * static_cast<float>(pixelHeight_) / static_cast<float>(h)};
}

// Fingers get the lowest free pointer id, so the first finger down is the primary pointer.
int SdlBackend::PointerFor(SDL_FingerID finger, bool allocate) {
  if (auto found = fingers_.find(finger); found != fingers_.end()) return found->second;
  if (!allocate) return -1;
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [f, used] : fingers_) taken = taken || used == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void SdlBackend::DrawFrame() {
  if (!ui_) return;
  ui_->Draw();
  // The draw list now counts this frame as shown: a change drawn here alone would otherwise
  // never reach the window, which would go on showing the frame before it.
  exposed_ = true;
}

void SdlBackend::Render() {
  if (!renderer_ || !ui_ || minimised_) return;
  if (!window_ && !options_.drawEveryFrame) return;
  if (!ui_->DrawChanges(keepsPixels_, exposed_)) return;
  if (window_) Present();
  exposed_ = false;
}

void SdlBackend::Present() {
  // SDL's software renderer draws straight into the window's surface; its present sends the
  // whole surface to the display. Only the areas drawn need to go (a moving bird, not the
  // window), unless the window asked to be shown again whole.
  const std::vector<SDL_Rect>& areas = ui_->LastDrawn();
  if (keepsPixels_ && !exposed_ && !areas.empty() && SDL_RenderFlush(renderer_) == 0 &&
      SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) == 0) {
    return;
  }
  SDL_RenderPresent(renderer_);
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "nothing to draw with";
    return false;
  }
  DrawFrame();
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) == 0;
  if (!ok) {
    error = std::string("the frame cannot be read: ") + SDL_GetError();
  } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    ok = false;
  }
  SDL_FreeSurface(shot);
  if (ok) Trace::Emit("screenshot", {{"file", path}});
  return ok;
}
