// Plays a file headless through the desktop video player the way the app's frame loop does:
// drain the main-thread queue and take the newest frame about 60 times a second, to the end.
//   bench_play_vlc FILE                 plays FILE once to its end
//   bench_play_vlc --window WxH FILE    plays FILE once into an SDL window of that size drawn
//                                       by SDL's software renderer (the bare player that the
//                                       window benchmarks hold the app against): each new
//                                       frame is uploaded to one streaming texture, copied
//                                       scaled into the window and presented
//   bench_play_vlc --first-frame N FILE prints the time from Play() to the first frame: the
//                                       first play on its own (it starts 1.5 s after the player
//                                       is made, as a tap would, BENCH_VLC_WAIT=S to change) and
//                                       the median of the N-1 after it
// BENCH_VLC_ARGS="--opt ..." passes further libVLC arguments, to try settings.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/core/main_thread.h"
#include "platform/desktop/vlc_video_player.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto FRAME_INTERVAL = std::chrono::microseconds(16667);

VlcVideoPlayer::Options ExtraOptions() {
  VlcVideoPlayer::Options options;
  if (const char* extra = std::getenv("BENCH_VLC_ARGS")) {
    std::string all = extra;
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(' ', at);
      if (end == std::string::npos) end = all.size();
      if (end > at) options.extraArguments.push_back(all.substr(at, end - at));
      at = end + 1;
    }
  }
  return options;
}

// What one play to the end took.
struct Played {
  int frames = 0;
  double seconds = 0.0;
  bool failed = false;
  VideoFrame last;
};

// Plays `path` on `player` to its end at the frame loop's pace: each round runs `round` first
// (false ends the play early), drains the main-thread queue and hands a new frame to `shown`.
Played PlayRounds(VlcVideoPlayer& player, const std::string& path,
                  const std::function<bool()>& round,
                  const std::function<void(const VideoFrame&)>& shown) {
  Played played;
  bool ended = false;
  player.onEndReached = [&] { ended = true; };
  player.onError = [&](const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    played.failed = true;
  };
  player.SetPath(path);
  player.Play();
  auto next = Clock::now();
  auto start = next;
  while (!ended && !played.failed) {
    if (round && !round()) break;
    MainThread::Drain();
    if (player.TakeFrame(played.last)) {
      ++played.frames;
      if (shown) shown(played.last);
    }
    next += FRAME_INTERVAL;
    std::this_thread::sleep_until(next);
  }
  played.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return played;
}

int PlayToEnd(const std::string& path) {
  VlcVideoPlayer player(ExtraOptions());
  Played played = PlayRounds(player, path, nullptr, nullptr);
  std::printf("played %s: %d frames taken in %.2f s (%dx%d)\n", path.c_str(), played.frames,
              played.seconds, played.last.width, played.last.height);
  return played.failed ? 1 : 0;
}

int PlayInWindow(const std::string& path, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("bare player", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
    return 1;
  }
  VlcVideoPlayer player(ExtraOptions());
  SDL_Texture* texture = nullptr;
  auto events = [] {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
    }
    return open;
  };
  auto show = [&](const VideoFrame& frame) {
    if (!texture) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
    }
    SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.pitch);
    // Letterboxed to the window, as a player shows a picture of another shape.
    double scale = std::min(static_cast<double>(width) / frame.width,
                            static_cast<double>(height) / frame.height);
    SDL_Rect dst{0, 0, static_cast<int>(frame.width * scale),
                 static_cast<int>(frame.height * scale)};
    dst.x = (width - dst.w) / 2;
    dst.y = (height - dst.h) / 2;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
  };
  Played played = PlayRounds(player, path, events, show);
  player.Stop(true);
  std::printf("played %s in a %dx%d window: %d frames\n", path.c_str(), width, height,
              played.frames);
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return played.failed ? 1 : 0;
}

int FirstFrame(const std::string& path, int runs) {
  VlcVideoPlayer player(ExtraOptions());
  std::vector<double> times;
  std::vector<double> prepared;
  Clock::time_point start;
  player.onPathPrepared = [&](const std::string&) {
    prepared.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  const char* wait = std::getenv("BENCH_VLC_WAIT");
  std::this_thread::sleep_for(std::chrono::duration<double>(wait ? std::atof(wait) : 1.5));
  for (int i = 0; i < runs; ++i) {
    player.SetPath(path);
    VideoFrame frame;
    start = Clock::now();
    player.Play();
    while (!player.TakeFrame(frame)) {
      MainThread::Drain();
      if (Clock::now() - start > std::chrono::seconds(5)) {
        std::fprintf(stderr, "no frame within 5 s\n");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    player.Stop(false);
    MainThread::Drain();
  }
  double first = times.front();
  std::vector<double> later(times.begin() + 1, times.end());
  std::sort(later.begin(), later.end());
  std::sort(prepared.begin(), prepared.end());
  std::printf("first frame after Play(): first play %.1f ms", first);
  if (!later.empty()) {
    std::printf("; later plays median %.1f ms (min %.1f, max %.1f, %zu runs)",
                later[later.size() / 2], later.front(), later.back(), later.size());
  }
  std::printf("\n");
  if (!prepared.empty()) {
    std::printf("  of which parsing, to the prepared event: median %.1f ms\n",
                prepared[prepared.size() / 2]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--first-frame") {
    return FirstFrame(argv[3], std::max(1, std::atoi(argv[2])));
  }
  if (argc == 4 && std::string(argv[1]) == "--window") {
    int w = 0;
    int h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
      return PlayInWindow(argv[3], w, h);
  }
  if (argc == 2) return PlayToEnd(argv[1]);
  std::fprintf(stderr, "usage: %s [--first-frame N | --window WxH] FILE\n", argv[0]);
  return 2;
}
