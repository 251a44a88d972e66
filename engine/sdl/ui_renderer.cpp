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
  if (DrawAsRect(texture, vertices, c)) return;
  if (texture) InsetUv(texture, vertices);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// An upright rectangle (most of what a UI draws) is copied rather than drawn as triangles:
// faster in software, and exact at the texture's edges.
bool UIRenderer::DrawAsRect(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, SDL_Color c) {
  if (vertices.size() != 6) return false;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  float u0 = vertices[0].tex_coord.x, u1 = u0, v0 = vertices[0].tex_coord.y, v1 = v0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    u0 = std::min(u0, v.tex_coord.x), u1 = std::max(u1, v.tex_coord.x);
    v0 = std::min(v0, v.tex_coord.y), v1 = std::max(v1, v.tex_coord.y);
  }
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return true;  // nothing to see
  constexpr float EPS = 1e-3f;
  int corners = 0;
  for (const SDL_Vertex& v : vertices) {
    bool left = std::fabs(v.position.x - x0) < EPS, right = std::fabs(v.position.x - x1) < EPS;
    bool top = std::fabs(v.position.y - y0) < EPS, bottom = std::fabs(v.position.y - y1) < EPS;
    if (!(left || right) || !(top || bottom)) return false;
    // Texture coordinates must grow with the position (no mirroring, no quarter turns).
    if (std::fabs(v.tex_coord.x - (left ? u0 : u1)) > EPS || std::fabs(v.tex_coord.y - (top ? v0 : v1)) > EPS) {
      return false;
    }
    corners |= (left ? 1 : 2) << (top ? 0 : 2);
  }
  if (corners != 0xF) return false;
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (!texture) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
               static_cast<int>(std::lround(v0 * static_cast<float>(th))),
               static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
               static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
  if (src.w <= 0 || src.h <= 0) return true;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
  return true;
}

// Keeps texture coordinates half a texel inside the texture: SDL's software triangle filler
// reads one texel past an edge that a coordinate of exactly 1 reaches.
void UIRenderer::InsetUv(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices) {
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
  float du = 0.5f / static_cast<float>(tw);
  float dv = 0.5f / static_cast<float>(th);
  for (SDL_Vertex& v : vertices) {
    v.tex_coord.x = std::clamp(v.tex_coord.x, du, 1.0f - du);
    v.tex_coord.y = std::clamp(v.tex_coord.y, dv, 1.0f - dv);
  }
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
  std::vector<SDL_Vertex> quad = {bl, tl, tr, bl, tr, br};
  if (DrawAsRect(cached->texture, quad, c)) return;
  InsetUv(cached->texture, quad);
  SDL_RenderGeometry(renderer_, cached->texture, quad.data(), 6, nullptr, 0);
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
