#include "engine/sdl/ui_renderer.h"

#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/raw_image.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Text not drawn for this many frames gives its texture back.
constexpr uint64_t TEXT_KEEP_FRAMES = 300;
constexpr uint64_t PRUNE_EVERY_FRAMES = 120;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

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
int VerticalOf(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

// Draws triangles of a texture. An upright rectangle (the common case: pictures, wipe fills,
// text) is copied as a rectangle: SDL 2.26's software triangle filler overflows, and crashes,
// for textures past a few hundred texels across drawn large, and a copy is faster anyway.
void RenderMesh(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* v, int count) {
  if (texture && count == 6) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
    // Each corner's texture coordinate must follow from which corner it is.
    float u0 = 0, u1 = 0, w0 = 0, w1 = 0;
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
      if (!same(p.color.r, v[0].color.r) || !same(p.color.a, v[0].color.a)) upright = false;
    }
    int tw = 0, th = 0;
    if (upright && haveU0 && haveU1 && haveV0 && haveV1 &&
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0) {
      if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) return;
      int flip = SDL_FLIP_NONE;
      if (u1 < u0) {
        std::swap(u0, u1);
        flip |= SDL_FLIP_HORIZONTAL;
      }
      if (w1 < w0) {
        std::swap(w0, w1);
        flip |= SDL_FLIP_VERTICAL;
      }
      SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                   static_cast<int>(std::lround(w0 * static_cast<float>(th))), 0, 0};
      src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
      src.h = std::max(1, static_cast<int>(std::lround(w1 * static_cast<float>(th))) - src.y);
      SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
      SDL_SetTextureAlphaMod(texture, v[0].color.a);
      SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      return;
    }
  }
  if (texture) {
    // Texture coordinates kept half a texel inside: the software triangle filler reads one
    // texel past an edge that a coordinate of exactly 1 reaches.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
      std::vector<SDL_Vertex> inset(v, v + count);
      float du = 0.5f / static_cast<float>(tw);
      float dv = 0.5f / static_cast<float>(th);
      for (SDL_Vertex& p : inset) {
        p.tex_coord.x = std::clamp(p.tex_coord.x, du, 1.0f - du);
        p.tex_coord.y = std::clamp(p.tex_coord.y, dv, 1.0f - dv);
      }
      SDL_RenderGeometry(renderer, texture, inset.data(), count, nullptr, 0);
      return;
    }
  }
  SDL_RenderGeometry(renderer, texture, v, count, nullptr, 0);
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
}

void UIRenderer::Draw() {
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Nothing is drawn over the bars beside the canvas.
  Rect area = Canvas::ScreenRect();
  SDL_Rect clip{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
  SDL_RenderSetClipRect(renderer_, &clip);
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    for (Graphic* graphic : canvas->GraphicsInDrawOrder()) DrawGraphic(*graphic);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_ % PRUNE_EVERY_FRAMES == 0) Prune();
}

void UIRenderer::DrawGraphic(Graphic& graphic) {
  Color color = graphic.DrawColor();
  if (color.a <= 0.0f) return;
  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    DrawText(*text);
    return;
  }
  SDL_Texture* texture = nullptr;
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    texture = TextureFor(image->sprite.texture);
  } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
    if (!raw->texture) return;  // no picture yet (a video not started)
    texture = TextureFor(raw->texture);
  }
  std::vector<UIVertex> mesh = graphic.BuildMesh();
  if (mesh.empty()) return;
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.size());
  for (const UIVertex& v : mesh) vertices.push_back(Vertex(v.position, c, v.uv));
  RenderMesh(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()));
}

void UIRenderer::DrawText(Text& text) {
  if (text.text.empty()) return;
  float scale = Canvas::ScaleFactor();
  if (scale <= 0.0f) return;
  Rect rect = text.transform().rect();
  int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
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
  float y = vertical == 0 ? rect.y + rect.height - h : vertical == 1 ? rect.y + (rect.height - h) / 2.0f : rect.y;
  Affine2D toCanvas = text.transform().LocalToWorldMatrix();
  SDL_Color c = ToSdl(text.DrawColor());
  SDL_Vertex bl = Vertex(toCanvas.Apply({x, y}), c, {0.0f, 1.0f});
  SDL_Vertex tl = Vertex(toCanvas.Apply({x, y + h}), c, {0.0f, 0.0f});
  SDL_Vertex tr = Vertex(toCanvas.Apply({x + w, y + h}), c, {1.0f, 0.0f});
  SDL_Vertex br = Vertex(toCanvas.Apply({x + w, y}), c, {1.0f, 1.0f});
  SDL_Vertex quad[6] = {bl, tl, tr, bl, tr, br};
  RenderMesh(renderer_, cached->texture, quad, 6);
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
      cached.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, texture->width,
                                         texture->height);
      if (!cached.texture) {
        Debug::LogError("no texture of {}x{} for '{}': {}", texture->width, texture->height, texture->name,
                        SDL_GetError());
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
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}
