#include "engine/sdl/ui_renderer.h"

#include "engine/core/log.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Text not drawn for this many frames gives its texture back.
constexpr uint64_t TEXT_KEEP_FRAMES = 300;
constexpr uint64_t PRUNE_EVERY_FRAMES = 120;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

uint32_t SdlFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA32:
      return SDL_PIXELFORMAT_RGBA32;
    case PixelFormat::BGRX32:
      return SDL_PIXELFORMAT_RGB888;  // 0xXXRRGGBB words: B, G, R, X bytes here (little endian)
    case PixelFormat::None:
      break;
  }
  return SDL_PIXELFORMAT_UNKNOWN;
}

LineAlign HorizontalOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return LineAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return LineAlign::Right;
    default:
      return LineAlign::Left;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}

// Whether six vertices are an upright rectangle whose texture coordinates follow from its
// corners; gives the rectangle, the texture coordinates of its top-left and bottom-right
// corners, and the flips.
bool UprightQuad(const SDL_Vertex* v, int count, SDL_FRect& dst, float& u0, float& u1, float& w0,
                 float& w1, int& flip) {
  if (count != 6) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false, upright = true;
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  auto check = [&](bool& have, float& slot, float value) {
    if (!have) {
      have = true;
      slot = value;
    } else if (!same(slot, value)) {
      upright = false;
    }
  };
  for (int i = 0; i < count && upright; ++i) {
    const SDL_Vertex& p = v[i];
    bool left = same(p.position.x, x0), right = same(p.position.x, x1);
    bool top = same(p.position.y, y0), bottom = same(p.position.y, y1);
    if ((!left && !right) || (!top && !bottom)) upright = false;
    if (left) check(haveU0, u0, p.tex_coord.x);
    if (right) check(haveU1, u1, p.tex_coord.x);
    if (top) check(haveV0, w0, p.tex_coord.y);
    if (bottom) check(haveV1, w1, p.tex_coord.y);
    const SDL_Color& c = p.color;
    const SDL_Color& c0 = v[0].color;
    if (c.r != c0.r || c.g != c0.g || c.b != c0.b || c.a != c0.a) upright = false;
  }
  if (!upright || !haveU0 || !haveU1 || !haveV0 || !haveV1) return false;
  flip = SDL_FLIP_NONE;
  if (u1 < u0) {
    std::swap(u0, u1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (w1 < w0) {
    std::swap(w0, w1);
    flip |= SDL_FLIP_VERTICAL;
  }
  dst = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  if (SDL_MUSTLOCK(surface)) return false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & surface->format->Amask) != surface->format->Amask) return false;
    }
  }
  return true;
}

SDL_Vertex Vertex(Vector2 canvasPoint, SDL_Color color, Vector2 uv) {
  Vector2 p = Canvas::CanvasToScreen(canvasPoint);
  return SDL_Vertex{{p.x, p.y}, color, {uv.x, uv.y}};
}

}  // namespace

UIRenderer::UIRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), layout_(fonts) {}

UIRenderer::~UIRenderer() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
  for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
  for (auto& [key, cached] : scaled_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
}

void UIRenderer::Draw() {
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Nothing is drawn over the bars beside the canvas: they are filled black, and the canvas
  // area is cleared before the first picture unless that picture covers it opaquely anyway.
  Rect area = Canvas::ScreenRect();
  clip_ = {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
           static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_Rect bars[4] = {{0, 0, w, clip_.y},
                      {0, clip_.y + clip_.h, w, h - clip_.y - clip_.h},
                      {0, clip_.y, clip_.x, clip_.h},
                      {clip_.x + clip_.w, clip_.y, w - clip_.x - clip_.w, clip_.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  SDL_RenderSetClipRect(renderer_, &clip_);
  cleared_ = false;
  visible_ = Rect{0.0f, 0.0f, Canvas::referenceResolution.x, Canvas::referenceResolution.y};
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    for (Graphic* graphic : canvas->GraphicsInDrawOrder()) DrawGraphic(*graphic);
  }
  ClearOnce();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_ % PRUNE_EVERY_FRAMES == 0) Prune();
}

namespace {

// FNV-1a over raw bytes.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    Add(&v, sizeof(v));
  }
};

}  // namespace

uint64_t UIRenderer::Signature() const {
  Digest d;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  d.Add(w);
  d.Add(h);
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    for (Graphic* graphic : canvas->GraphicsInDrawOrder()) {
      Color color = graphic->DrawColor();
      if (color.a <= 0.0f) continue;
      d.Add(graphic);
      d.Add(color);
      if (auto* text = dynamic_cast<Text*>(graphic)) {
        d.Add(text->text.data(), text->text.size());
        d.Add(text->fontSize);
        d.Add(text->alignment);
        d.Add(text->wrap);
        d.Add(text->bold);
        for (Vector2 corner : text->transform().GetWorldCorners()) d.Add(corner);
        continue;
      }
      const Texture* texture = nullptr;
      if (auto* image = dynamic_cast<Image*>(graphic)) texture = image->sprite.texture.get();
      if (auto* raw = dynamic_cast<RawImage*>(graphic)) texture = raw->texture.get();
      if (texture) {
        d.Add(texture->id);
        d.Add(texture->version);
      }
      for (const UIVertex& v : graphic->BuildMesh()) d.Add(v);
    }
  }
  return d.value;
}

void UIRenderer::ClearOnce() {
  if (cleared_) return;
  cleared_ = true;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &clip_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void UIRenderer::DrawGraphic(Graphic& graphic) {
  Color color = graphic.DrawColor();
  if (color.a <= 0.0f) return;
  // Off the canvas (a scrolled-away row): nothing to lay out or draw.
  Rect bounds = graphic.transform().GetWorldRect();
  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    // Unwrapped text may run past its rectangle.
    float margin =
        std::max(bounds.width, bounds.height) + 2.0f * static_cast<float>(text->fontSize);
    bounds = {bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin,
              bounds.height + 2 * margin};
  }
  if (bounds.x > visible_.x + visible_.width || bounds.y > visible_.y + visible_.height ||
      bounds.x + bounds.width < visible_.x || bounds.y + bounds.height < visible_.y) {
    return;
  }
  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    DrawText(*text);
    return;
  }
  DrawSource source;
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    source = SourceFor(image->sprite.texture);
  } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
    if (!raw->texture) return;  // no picture yet (a video not started)
    source = SourceFor(raw->texture);
  }
  std::vector<UIVertex> mesh = graphic.BuildMesh();
  if (mesh.empty()) return;
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.size());
  for (const UIVertex& v : mesh) vertices.push_back(Vertex(v.position, c, v.uv));
  RenderMesh(source, vertices.data(), static_cast<int>(vertices.size()));
}

// An upright rectangle (the common case: pictures, wipe fills, text) is copied as a rectangle:
// SDL 2.26's software triangle filler overflows, and crashes, for textures past a few hundred
// texels across drawn large, and a copy is faster anyway. A picture drawn at another size
// than its own for more than one frame is drawn from a copy scaled once (smoothly) to that
// size, so each frame is a plain copy; an opaque one is copied without blending.
void UIRenderer::RenderMesh(const DrawSource& source, SDL_Vertex* v, int count) {
  SDL_Texture* texture = source.texture;
  SDL_FRect dst;
  float u0 = 0, u1 = 0, w0 = 0, w1 = 0;
  int flip = SDL_FLIP_NONE;
  int tw = 0, th = 0;
  if (!texture && count == 6 && UprightQuad(v, count, dst, u0, u1, w0, w1, flip)) {
    ClearOnce();
    SDL_SetRenderDrawColor(renderer_, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  if (texture && UprightQuad(v, count, dst, u0, u1, w0, w1, flip) &&
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0) {
    if (dst.w < 0.01f || dst.h < 0.01f) return;
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(w0 * static_cast<float>(th))), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(w1 * static_cast<float>(th))) - src.y);
    const SDL_Color& c = v[0].color;
    bool opaque = source.opaque;
    if (source.surface && flip == SDL_FLIP_NONE) {
      if (const CachedScaled* scaled = ScaledFor(source, src, dst)) {
        texture = scaled->texture;
        src = {0, 0, scaled->width, scaled->height};
        dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(scaled->width),
               static_cast<float>(scaled->height)};
      }
    }
    bool solid = opaque && c.a == 255;
    if (!(solid && dst.x <= static_cast<float>(clip_.x) && dst.y <= static_cast<float>(clip_.y) &&
          dst.x + dst.w >= static_cast<float>(clip_.x + clip_.w) &&
          dst.y + dst.h >= static_cast<float>(clip_.y + clip_.h))) {
      ClearOnce();
    }
    cleared_ = true;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
    // Texture coordinates kept half a texel inside: the software triangle filler reads one
    // texel past an edge that a coordinate of exactly 1 reaches.
    float du = 0.5f / static_cast<float>(tw);
    float dv = 0.5f / static_cast<float>(th);
    for (int i = 0; i < count; ++i) {
      v[i].tex_coord.x = std::clamp(v[i].tex_coord.x, du, 1.0f - du);
      v[i].tex_coord.y = std::clamp(v[i].tex_coord.y, dv, 1.0f - dv);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ClearOnce();
  SDL_RenderGeometry(renderer_, texture, v, count, nullptr, 0);
}

const UIRenderer::CachedScaled* UIRenderer::ScaledFor(const DrawSource& source, const SDL_Rect& src,
                                                      const SDL_FRect& dst) {
  int w = static_cast<int>(std::lround(dst.w));
  int h = static_cast<int>(std::lround(dst.h));
  if (w <= 0 || h <= 0 || (std::abs(w - src.w) <= 1 && std::abs(h - src.h) <= 1)) return nullptr;
  if (static_cast<int64_t>(w) * h > 4096 * 4096) return nullptr;
  ScaledKey key{source.id, src.x, src.y, src.w, src.h, w, h};
  auto [it, added] = scaled_.try_emplace(key);
  CachedScaled& entry = it->second;
  entry.lastUsed = frame_;
  if (added) {
    entry.firstSeen = frame_;
    return nullptr;  // a size seen once may be a passing animation
  }
  if (entry.texture) return &entry;
  if (entry.firstSeen == frame_ || entry.failed) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source.surface->format->format);
  if (scaled && SDL_SoftStretchLinear(source.surface, &src, scaled, nullptr) == 0) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, scaled);
  }
  if (scaled) SDL_FreeSurface(scaled);
  if (!entry.texture) {
    entry.failed = true;
    return nullptr;
  }
  entry.width = w;
  entry.height = h;
  return &entry;
}

void UIRenderer::DrawText(Text& text) {
  if (text.text.empty()) return;
  float scale = Canvas::ScaleFactor();
  if (scale <= 0.0f) return;
  Rect rect = text.transform().rect();
  int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
  int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rect.width * scale))) : 0;
  CachedText* cached = TextFor(text, pixelSize, wrapWidth);
  if (!cached) return;
  // The block's size in the text's own units, placed in its rectangle by the alignment.
  float w = static_cast<float>(cached->width) / scale;
  float h = static_cast<float>(cached->height) / scale;
  LineAlign horizontal = HorizontalOf(text.alignment);
  float x = horizontal == LineAlign::Left     ? rect.x
            : horizontal == LineAlign::Center ? rect.x + (rect.width - w) / 2.0f
                                              : rect.x + rect.width - w;
  int vertical = VerticalOf(text.alignment);
  float y = vertical == 0   ? rect.y + rect.height - h
            : vertical == 1 ? rect.y + (rect.height - h) / 2.0f
                            : rect.y;
  Affine2D toCanvas = text.transform().LocalToWorldMatrix();
  SDL_Color c = ToSdl(text.DrawColor());
  SDL_Vertex bl = Vertex(toCanvas.Apply({x, y}), c, {0.0f, 1.0f});
  SDL_Vertex tl = Vertex(toCanvas.Apply({x, y + h}), c, {0.0f, 0.0f});
  SDL_Vertex tr = Vertex(toCanvas.Apply({x + w, y + h}), c, {1.0f, 0.0f});
  SDL_Vertex br = Vertex(toCanvas.Apply({x + w, y}), c, {1.0f, 1.0f});
  SDL_Vertex quad[6] = {bl, tl, tr, bl, tr, br};
  DrawSource source;
  source.texture = cached->texture;
  RenderMesh(source, quad, 6);
}

UIRenderer::DrawSource UIRenderer::SourceFor(const std::shared_ptr<Texture>& texture) {
  DrawSource source;
  source.texture = TextureFor(texture);
  if (!source.texture) return source;
  const CachedTexture& cached = textures_[texture->id];
  source.id = texture->id;
  source.opaque = cached.opaque;
  if (!texture->HasPixels()) source.surface = SdlImageLoader::SurfaceOf(*texture);
  return source;
}

SDL_Texture* UIRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  CachedTexture& cached = textures_[texture->id];
  if (texture->HasPixels()) {
    // A picture whose pixels change (the video): a streaming texture, updated when they do.
    uint32_t format = SdlFormat(texture->format);
    if (cached.texture && cached.version == texture->version) return cached.texture;
    if (!cached.texture || cached.width != texture->width || cached.height != texture->height ||
        cached.format != format) {
      if (cached.texture) SDL_DestroyTexture(cached.texture);
      cached.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                         texture->width, texture->height);
      if (!cached.texture) {
        Debug::LogError("no texture of {}x{} for '{}': {}", texture->width, texture->height,
                        texture->name, SDL_GetError());
        textures_.erase(texture->id);
        return nullptr;
      }
      SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
      cached.width = texture->width;
      cached.height = texture->height;
      cached.format = format;
      cached.source = texture;
    }
    size_t needed = static_cast<size_t>(texture->pitch) * static_cast<size_t>(texture->height);
    if (texture->pitch >= texture->width * 4 && texture->pixels.size() >= needed) {
      SDL_UpdateTexture(cached.texture, nullptr, texture->pixels.data(), texture->pitch);
    }
    cached.version = texture->version;
    return cached.texture;
  }
  if (cached.texture) return cached.texture;
  SDL_Surface* surface = SdlImageLoader::SurfaceOf(*texture);
  if (!surface) {
    textures_.erase(texture->id);
    return nullptr;  // a picture with nothing to show draws as its colour
  }
  cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!cached.texture) {
    Debug::LogError("picture '{}' cannot become a texture: {}", texture->name, SDL_GetError());
    textures_.erase(texture->id);
    return nullptr;
  }
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  cached.source = texture;
  cached.opaque = IsOpaque(surface);
  return cached.texture;
}

UIRenderer::CachedText* UIRenderer::TextFor(const Text& text, int pixelSize, int wrapWidth) {
  LineAlign align = HorizontalOf(text.alignment);
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' +
                    std::to_string(static_cast<int>(align)) + (text.bold ? "b|" : "|") + text.text;
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    SDL_Surface* surface = layout_.Render(text.text, pixelSize, text.bold, wrapWidth, align);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    CachedText entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    found = texts_.emplace(std::move(key), entry).first;
  }
  found->second.lastUsed = frame_;
  return &found->second;
}

// Gives back textures of pictures that are gone and of text not drawn for a while.
void UIRenderer::Prune() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    auto source = textures_.find(it->first.texture);
    bool gone = source == textures_.end() || source->second.source.expired();
    if (gone || frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}
