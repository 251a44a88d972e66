#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

TEST(WindowSizeTest, AWindowFitsNineTenthsOfTheUsableAreaAndKeepsItsShape) {
  struct Case {
    int usableWidth, usableHeight, wantedWidth, wantedHeight, width, height;
  };
  const Case cases[] = {
      {1280, 720, 0, 0, 1152, 648},        // none asked: the largest 16:9 that fits
      {1920, 1040, 0, 0, 1664, 936},       // a panel takes height: the height decides
      {1280, 720, 1920, 1080, 1152, 648},  // remembered from a larger screen: shrunk
      {2560, 1400, 1280, 720, 1280, 720},  // fits: kept
      {1280, 1024, 1600, 600, 1152, 432},  // another shape is kept while shrinking
  };
  for (const Case& c : cases) {
    int w = c.wantedWidth;
    int h = c.wantedHeight;
    SdlBackend::FitToDisplay(c.usableWidth, c.usableHeight, w, h);
    EXPECT_EQ(w, c.width) << c.usableWidth << "x" << c.usableHeight;
    EXPECT_EQ(h, c.height) << c.usableWidth << "x" << c.usableHeight;
  }
}

constexpr const char* INSIDE = "RHYMEBOX_TEST_INSIDE_XVFB";

// Runs a program (no shell) and returns its exit status, or -1 when it cannot start.
int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The window half: a real SDL window on the X server, a button drawn in it, a mouse press
// and release pushed as SDL events at the button's place.
void OpenDrawAndTap() {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  VirtualClock clock;
  Engine engine(clock);
  SdlBackend backend(SdlBackend::Options{.headless = false, .width = 960, .height = 540});
  ASSERT_TRUE(backend.IsOpen());
  ASSERT_NE(backend.Window(), nullptr);
  engine.SetBackend(&backend);
  GameObject* canvas = CreateCanvas(engine.ActiveScene(), "Canvas", 0);
  GameObject* object = canvas->CreateChild("Play");
  object->transform.sizeDelta = {400, 300};  // in the middle of the canvas
  object->AddComponent<Image>()->color = {1, 0, 0, 1};
  int clicks = 0;
  object->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  auto frame = [&] {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  };
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(Screen::width(), 960);
  // An unchanged screen is not drawn again; a change is drawn in its frame.
  uint64_t drawn = backend.UI()->DrawCount();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(backend.UI()->DrawCount(), drawn);
  object->GetComponent<Image>()->color = {1, 0, 0, 0.99f};
  frame();
  EXPECT_EQ(backend.UI()->DrawCount(), drawn + 1);
  object->GetComponent<Image>()->color = {1, 0, 0, 1};

  backend.DrawFrame();
  Uint32 pixel = 0;
  SDL_Rect centre{480, 270, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(backend.Renderer(), &centre, SDL_PIXELFORMAT_ARGB8888, &pixel, 4),
            0);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
  // A change that only a draw without a present (a screenshot) has drawn is drawn and shown
  // in the next frame all the same.
  object->GetComponent<Image>()->color = {0, 0, 1, 1};
  backend.DrawFrame();
  drawn = backend.UI()->DrawCount();
  frame();
  EXPECT_EQ(backend.UI()->DrawCount(), drawn + 1);
  frame();
  EXPECT_EQ(backend.UI()->DrawCount(), drawn + 1);

  int windowId = static_cast<int>(SDL_GetWindowID(backend.Window()));
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = windowId;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = 480;
    event.button.y = 270;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    frame();
    frame();
  }
  EXPECT_EQ(clicks, 1);

  // The close button is the app's to answer (it asks behind the gate): it does not quit.
  int closeAsked = 0;
  Input::onCloseAsked().Subscribe(Delegate<>::Function([&closeAsked] { ++closeAsked; }));
  SDL_Event close{};
  close.window.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = windowId;
  SDL_PushEvent(&close);
  frame();
  frame();
  EXPECT_EQ(closeAsked, 1);
  EXPECT_FALSE(engine.QuitRequested());
  Input::onCloseAsked().Clear();

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  frame();
  frame();
  EXPECT_TRUE(engine.QuitRequested());
  engine.SetBackend(nullptr);
}

TEST(WindowTest, ARealWindowUnderXvfbDrawsAndTakesAMouseTap) {
  if (std::getenv(INSIDE)) {
    OpenDrawAndTap();
    SDL_Quit();
    return;
  }
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  setenv(INSIDE, "1", 1);
  // The window system's libraries (D-Bus, the X input method) keep allocations that SDL
  // never gives back, some in modules already unloaded at exit where no suppression can name
  // them; our own code's leaks are checked by the headless tests.
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int status = Spawn({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", self,
                      "--gtest_filter=WindowTest.ARealWindowUnderXvfbDrawsAndTakesAMouseTap"});
  unsetenv(INSIDE);
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  EXPECT_EQ(status, 0) << "the test under Xvfb failed (its output is above)";
}

}  // namespace
