#include "engine/sdl/sdl_image_loader.h"

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Pictures decoded side by side at most (Prepare): the main thread and the app's jobs.
constexpr size_t MAX_DECODE_THREADS = Jobs::THREADS + 1;

// A texture's picture: a surface, and for one read from a file the file, so that the
// surface can be decoded when first wanted and given back when not.
struct Picture {
  std::string path;  // empty: the surface was handed over and is never given back
  SDL_Surface* surface = nullptr;
  bool failed = false;  // the file did not decode: not tried again
  bool ahead = false;   // being decoded ahead (DecodeAhead)
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
};

// Its presence on `native` also marks the picture as ours.
struct PictureDeleter {
  void operator()(void* picture) const { delete static_cast<Picture*>(picture); }
};

Picture* PictureOf(const Texture& texture) {
  if (!texture.native || !std::get_deleter<PictureDeleter>(texture.native)) return nullptr;
  return static_cast<Picture*>(texture.native.get());
}

// Safe on any thread (SDL keeps its error text per thread): says what went wrong in `error`.
SDL_Surface* DecodeFile(const std::string& path, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = fmt::format("picture {} cannot be read: {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) error = fmt::format("picture {} cannot be converted: {}", path, SDL_GetError());
  return converted;
}

SDL_Surface* Decode(const std::string& path) {
  std::string error;
  SDL_Surface* surface = DecodeFile(path, error);
  if (!surface) Debug::LogError("{}", error);
  return surface;
}

// Keeps a decoded surface for its picture, unless it is not the size the header gave.
void Keep(Picture& picture, const Texture& texture, SDL_Surface* surface) {
  if (surface && (surface->w != texture.width || surface->h != texture.height)) {
    Debug::LogError("picture {} is not the size its header gave", picture.path);
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  picture.surface = surface;
  picture.failed = surface == nullptr;
}

bool Undecoded(const Picture* picture) {
  return picture && !picture->surface && !picture->failed && !picture->path.empty();
}

// The size in a PNG file's header (its signature, then the IHDR chunk), without decoding.
bool PngSize(const std::string& path, int& width, int& height) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (head[i] != SIGNATURE[i]) return false;
  }
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  auto word = [&head](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  uint32_t w = word(16);
  uint32_t h = word(20);
  if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Safe on any thread: says what went wrong in `error`.
SDL_Surface* DecodeBytes(const uint8_t* data, size_t size, const std::string& name,
                         std::string& error) {
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    error = fmt::format("picture {} cannot be decoded: {} bytes", name, size);
    return nullptr;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* loaded = bytes ? IMG_Load_RW(bytes, 1) : nullptr;
  if (!loaded) {
    error = fmt::format("picture {} cannot be decoded: {}", name, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) error = fmt::format("picture {} cannot be converted: {}", name, SDL_GetError());
  return converted;
}

// Bytes decoded by one of the app's jobs; the texture is made on the main thread by Take.
class BackgroundPicture : public PendingPicture {
 public:
  BackgroundPicture(std::vector<uint8_t> bytes, std::string name) : name_(std::move(name)) {
    decoded_ = Jobs::Run([this, bytes = std::move(bytes)] {
      surface_ = DecodeBytes(bytes.data(), bytes.size(), name_, error_);
      // SDL keeps its error text per thread and frees it only for threads of its own.
      SDL_TLSCleanup();
      ready_.store(true, std::memory_order_release);
    });
  }
  ~BackgroundPicture() override {
    decoded_.wait();
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool IsReady() const override { return ready_.load(std::memory_order_acquire); }
  std::shared_ptr<Texture> Take() override {
    decoded_.wait();
    SDL_Surface* surface = std::exchange(surface_, nullptr);
    if (!surface) {
      if (!error_.empty()) Debug::LogError("{}", error_);
      error_.clear();
      return nullptr;
    }
    return SdlImageLoader::FromSurface(surface, name_);
  }

 private:
  std::string name_;
  // Written by the job before ready_ is set.
  SDL_Surface* surface_ = nullptr;
  std::string error_;
  std::atomic<bool> ready_{false};
  std::shared_future<void> decoded_;
};

}  // namespace

SdlImageLoader::SdlImageLoader() {
  IMG_Init(IMG_INIT_PNG);
}

SdlImageLoader::~SdlImageLoader() {
  IMG_Quit();
}

std::shared_ptr<Texture> SdlImageLoader::LoadFile(const std::string& path) {
  int width = 0;
  int height = 0;
  if (PngSize(path, width, height)) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = path;
    auto* picture = new Picture{path};
    texture->native = std::shared_ptr<void>(picture, PictureDeleter{});
    return texture;
  }
  SDL_Surface* surface = Decode(path);
  return surface ? FromSurface(surface, path) : nullptr;
}

std::shared_ptr<Texture> SdlImageLoader::LoadBytes(const uint8_t* data, size_t size,
                                                   const std::string& name) {
  std::string error;
  SDL_Surface* surface = DecodeBytes(data, size, name, error);
  if (!surface) {
    Debug::LogError("{}", error);
    return nullptr;
  }
  return FromSurface(surface, name);
}

std::unique_ptr<PendingPicture> SdlImageLoader::LoadBytesLater(std::vector<uint8_t> bytes,
                                                               const std::string& name) {
  return std::make_unique<BackgroundPicture>(std::move(bytes), name);
}

std::shared_ptr<Texture> SdlImageLoader::FromSurface(SDL_Surface* surface,
                                                     const std::string& name) {
  auto texture = std::make_shared<Texture>(surface->w, surface->h);
  texture->name = name;
  auto* picture = new Picture{};
  picture->surface = surface;
  texture->native = std::shared_ptr<void>(picture, PictureDeleter{});
  return texture;
}

SDL_Surface* SdlImageLoader::SurfaceOf(const Texture& texture) {
  Picture* picture = PictureOf(texture);
  if (!picture) return nullptr;
  if (Undecoded(picture)) Keep(*picture, texture, Decode(picture->path));
  return picture->surface;
}

void SdlImageLoader::Prepare(const std::vector<const Texture*>& textures) {
  std::vector<std::pair<const Texture*, Picture*>> due;
  for (const Texture* texture : textures) {
    Picture* picture = texture ? PictureOf(*texture) : nullptr;
    if (!Undecoded(picture)) continue;
    bool listed = false;
    for (const auto& [t, p] : due) listed = listed || p == picture;
    if (!listed) due.emplace_back(texture, picture);
  }
  if (due.size() < 2) return;  // one alone is decoded where it is drawn
  struct Result {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  std::vector<Result> results(due.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < due.size(); i = next++) {
      results[i].surface = DecodeFile(due[i].second->path, results[i].error);
    }
  };
  unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  size_t helpers = std::min<size_t>({due.size() - 1, cores - 1, MAX_DECODE_THREADS - 1});
  std::vector<std::shared_future<void>> helping;
  for (size_t i = 0; i < helpers; ++i) {
    helping.push_back(Jobs::Run([&work] {
      work();
      // SDL keeps its error text per thread and frees it only for threads of its own.
      SDL_TLSCleanup();
    }));
  }
  // The main thread decodes too: the pictures are shared out whether the jobs start or not.
  work();
  for (const std::shared_future<void>& helper : helping) helper.wait();
  for (size_t i = 0; i < due.size(); ++i) {
    if (!results[i].surface) Debug::LogError("{}", results[i].error);
    Keep(*due[i].second, *due[i].first, results[i].surface);
  }
}

namespace {

// A surface decoded ahead on its way to the main thread; freed if it never gets there.
struct DecodedAhead {
  std::weak_ptr<Texture> texture;
  std::string path;
  SDL_Surface* surface = nullptr;
  std::string error;
  DecodedAhead() = default;
  DecodedAhead(const DecodedAhead&) = delete;
  DecodedAhead& operator=(const DecodedAhead&) = delete;
  ~DecodedAhead() {
    if (surface) SDL_FreeSurface(surface);
  }
};

}  // namespace

void SdlImageLoader::DecodeAhead(const std::vector<std::shared_ptr<Texture>>& textures) {
  std::vector<std::shared_ptr<DecodedAhead>> due;
  for (const auto& texture : textures) {
    Picture* picture = texture ? PictureOf(*texture) : nullptr;
    if (!Undecoded(picture) || picture->ahead) continue;
    picture->ahead = true;
    auto item = std::make_shared<DecodedAhead>();
    item->texture = texture;
    item->path = picture->path;
    due.push_back(std::move(item));
  }
  if (due.empty()) return;
  Jobs::Run([due = std::move(due)] {
    for (const auto& item : due) {
      item->surface = DecodeFile(item->path, item->error);
      // Each is handed over as soon as it is there; the textures are touched only there.
      MainThread::Post([item] {
        std::shared_ptr<Texture> texture = item->texture.lock();
        Picture* picture = texture ? PictureOf(*texture) : nullptr;
        if (!picture) return;
        picture->ahead = false;
        if (!Undecoded(picture)) return;  // drawn, and so decoded, meanwhile
        if (!item->surface) Debug::LogError("{}", item->error);
        Keep(*picture, *texture, std::exchange(item->surface, nullptr));
      });
    }
    // SDL keeps its error text per thread and frees it only for threads of its own.
    SDL_TLSCleanup();
  });
}

void SdlImageLoader::Release(const Texture& texture) {
  Picture* picture = PictureOf(texture);
  if (!picture || picture->path.empty() || !picture->surface) return;
  SDL_FreeSurface(picture->surface);
  picture->surface = nullptr;
}
