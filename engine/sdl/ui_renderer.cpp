#include "engine/sdl/ui_renderer.h"

#include "engine/core/log.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/area_merge.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_placement.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Text not on the canvas for this many frames gives its texture back, and so does a copy of
// a picture scaled to a size it is no longer drawn at.
constexpr uint64_t TEXT_KEEP_FRAMES = 300;
// A picture off the canvas for this many frames gives back its texture and its decoded
// pixels (decoded again when next drawn).
constexpr uint64_t PICTURE_KEEP_FRAMES = 600;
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
  constexpr LineAlign ALIGNS[] = {LineAlign::Left, LineAlign::Center, LineAlign::Right};
  return ALIGNS[TextPlacement::HorizontalOf(anchor)];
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

Rect ToRect(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
          static_cast<float>(r.h)};
}

// Areas made of whole pixels stay whole when merged and clipped.
SDL_Rect ToPixels(const Rect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
          static_cast<int>(r.height)};
}

}  // namespace

void UIRenderer::Draw() {
  BuildDrawList();
  DrawAll();
  if (frame_ % PRUNE_EVERY_FRAMES == 0) Prune();
}

bool UIRenderer::DrawChanges(bool partial, bool everything) {
  BuildDrawList();
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  bool drew = false;
  if (everything || w != shownWidth_ || h != shownHeight_) {
    DrawAll();
    drew = true;
  } else if (std::vector<SDL_Rect> areas = ChangedAreas(); !areas.empty()) {
    redraw_.clear();
    if (partial) {
      ++drawn_;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      for (const SDL_Rect& area : areas) DrawItems(area);
      SDL_RenderSetClipRect(renderer_, nullptr);
      lastDrawn_ = std::move(areas);
      shown_ = items_;
    } else {
      DrawAll();
    }
    drew = true;
  }
  if (frame_ % PRUNE_EVERY_FRAMES == 0) Prune();
  return drew;
}

void UIRenderer::DrawAll() {
  ++drawn_;
  redraw_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Nothing is drawn over the bars beside the canvas: they are filled black, and the canvas
  // area is cleared before the first picture unless that picture covers it opaquely anyway.
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect& c = canvasPixels_;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_Rect bars[4] = {{0, 0, w, c.y},
                      {0, c.y + c.h, w, h - c.y - c.h},
                      {0, c.y, c.x, c.h},
                      {c.x + c.w, c.y, w - c.x - c.w, c.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  DrawItems(canvasPixels_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  lastDrawn_ = {SDL_Rect{0, 0, w, h}};
  shown_ = items_;
  shownWidth_ = w;
  shownHeight_ = h;
}

void UIRenderer::DrawItems(const SDL_Rect& area) {
  clip_ = area;
  cleared_ = false;
  SDL_RenderSetClipRect(renderer_, &clip_);
  // What the topmost picture hiding the whole area (the video under its controls) is drawn
  // over cannot be seen: drawing starts from it.
  size_t first = 0;
  for (size_t i = items_.size(); i-- > 0;) {
    if (Hides(items_[i], area)) {
      first = i;
      break;
    }
  }
  for (size_t i = first; i < items_.size(); ++i) {
    if (SDL_HasIntersection(&items_[i].bounds, &area)) DrawListed(items_[i]);
  }
  ClearOnce();
}

std::vector<SDL_Rect> UIRenderer::ChangedAreas() const {
  AreaMerge areas(ToRect(canvasPixels_));
  for (const DrawItem& item : items_) {
    if (redraw_.count(item.graphic)) areas.Add(ToRect(item.bounds));
  }
  if (areas.Empty() && items_.size() == shown_.size()) {
    bool same = true;
    for (size_t i = 0; i < items_.size() && same; ++i) same = items_[i].digest == shown_[i].digest;
    if (same) return {};
  }
  std::unordered_map<const Graphic*, size_t> before;
  before.reserve(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) before.emplace(shown_[i].graphic, i);
  std::vector<bool> matched(shown_.size(), false);
  for (const DrawItem& item : items_) {
    auto found = before.find(item.graphic);
    if (found != before.end()) {
      matched[found->second] = true;
      const DrawItem& old = shown_[found->second];
      if (old.digest == item.digest) continue;
      areas.Add(ToRect(old.bounds));
    }
    areas.Add(ToRect(item.bounds));
  }
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (!matched[i]) areas.Add(ToRect(shown_[i].bounds));
  }
  std::vector<SDL_Rect> pixels;
  for (const Rect& area : areas.ToDraw()) pixels.push_back(ToPixels(area));
  return pixels;
}

void UIRenderer::BuildDrawList() {
  ++frame_;
  items_.clear();
  vertices_.clear();
  Rect area = Canvas::ScreenRect();
  canvasPixels_ = {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                   static_cast<int>(std::lround(area.width)),
                   static_cast<int>(std::lround(area.height))};
  visible_ = Rect{0.0f, 0.0f, Canvas::referenceResolution.x, Canvas::referenceResolution.y};
  RectTransform::FrozenLayout frozen;
  const Graphic* previous = nullptr;
  std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
  std::vector<const Graphic*> backdrops(canvases.size(), nullptr);
  for (size_t at = 0; at < canvases.size(); ++at) {
    Canvas* canvas = canvases[at];
    canvas->SetCovered(false);
    const Graphic* backdrop = nullptr;
    for (Graphic* graphic : canvas->GraphicsInDrawOrder(visible_)) {
      DrawItem item;
      if (!ListGraphic(*graphic, previous, item)) continue;
      if (Dims(item)) backdrop = graphic;
      if (Covers(item)) {
        // Nothing drawn before it can be seen (the home screen under a full-screen player):
        // it starts the list, so what moves beneath changes nothing that is drawn.
        items_.clear();
        for (size_t below = 0; below < at; ++below) canvases[below]->SetCovered(true);
        if (!ListGraphic(*graphic, nullptr, item)) continue;
      }
      items_.push_back(item);
      previous = graphic;
    }
    backdrops[at] = backdrop;
  }
  // A backdrop dims the canvases drawn before its own, and what its own draws before it.
  bool dimmed = false;
  for (size_t at = canvases.size(); at-- > 0;) {
    canvases[at]->SetBackdrop(backdrops[at], dimmed);
    dimmed = dimmed || backdrops[at] != nullptr;
  }
  // The pictures first seen in this frame (a scene's first frame shows dozens) are decoded
  // side by side before the drawing wants them one by one.
  if (unmade_.size() > 1) SdlImageLoader::Prepare(unmade_);
  unmade_.clear();
}

bool UIRenderer::Covers(const DrawItem& item) const {
  return Hides(item, canvasPixels_);
}

bool UIRenderer::Hides(const DrawItem& item, const SDL_Rect& area) const {
  if (item.text || item.count != 6) return false;
  const Texture* texture = nullptr;
  if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
    texture = image->sprite.texture.get();
  } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
    texture = raw->texture.get();
    if (!texture) return false;  // draws nothing
  } else {
    return false;
  }
  if (texture) {
    auto cached = textures_.find(texture->id);
    if (cached == textures_.end() || !cached->second.opaque) return false;
  }
  return Spans(item, area, 255);
}

bool UIRenderer::Dims(const DrawItem& item) const {
  if (item.text || item.count != 6) return false;
  auto* image = dynamic_cast<const Image*>(item.graphic);
  return image && !image->sprite.texture && Spans(item, canvasPixels_, 128);
}

bool UIRenderer::Spans(const DrawItem& item, const SDL_Rect& area, int minAlpha) const {
  const SDL_Vertex* v = vertices_.data() + item.first;
  SDL_FRect dst;
  float u0 = 0, u1 = 0, w0 = 0, w1 = 0;
  int flip = SDL_FLIP_NONE;
  if (v[0].color.a < minAlpha || !UprightQuad(v, item.count, dst, u0, u1, w0, w1, flip))
    return false;
  return dst.x <= static_cast<float>(area.x) && dst.y <= static_cast<float>(area.y) &&
         dst.x + dst.w >= static_cast<float>(area.x + area.w) &&
         dst.y + dst.h >= static_cast<float>(area.y + area.h);
}

bool UIRenderer::ListGraphic(Graphic& graphic, const Graphic* previous, DrawItem& item) {
  Color color = graphic.DrawColor();
  if (color.a <= 0.0f) return false;
  // Off the canvas (a scrolled-away row): nothing to lay out or draw.
  if (TextPlacement::OutOf(graphic, graphic.transform().GetWorldRect(), visible_)) return false;
  auto* text = dynamic_cast<Text*>(&graphic);
  Digest d;
  d.Add(&graphic);
  d.Add(previous);
  item.graphic = &graphic;
  item.first = vertices_.size();
  if (text) {
    if (!ListText(*text, item)) return false;
    d.Add(text->text.data(), text->text.size());
    d.Add(text->fontSize);
    d.Add(text->alignment);
    d.Add(text->wrap);
    d.Add(text->bold);
  } else {
    const Texture* texture = nullptr;
    if (auto* image = dynamic_cast<Image*>(&graphic)) texture = image->sprite.texture.get();
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
      if (!raw->texture) return false;  // no picture yet (a video not started)
      texture = raw->texture.get();
    }
    if (texture) {
      d.Add(texture->id);
      d.Add(texture->version);
      if (auto cached = textures_.find(texture->id); cached != textures_.end()) {
        cached->second.listed = frame_;
      } else if (!texture->HasPixels()) {
        unmade_.push_back(texture);
      }
    }
    std::vector<UIVertex> mesh = graphic.BuildMesh();
    if (mesh.empty()) return false;
    SDL_Color c = ToSdl(color);
    for (const UIVertex& v : mesh) vertices_.push_back(Vertex(v.position, c, v.uv));
  }
  item.count = static_cast<int>(vertices_.size() - item.first);
  float x0 = vertices_[item.first].position.x, x1 = x0;
  float y0 = vertices_[item.first].position.y, y1 = y0;
  for (size_t i = item.first; i < vertices_.size(); ++i) {
    const SDL_Vertex& v = vertices_[i];
    d.Add(v);
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  // A pixel's margin for rounding (a picture drawn from a copy scaled to its size snaps to
  // whole pixels) and for smoothing at the edges.
  int left = static_cast<int>(std::floor(x0)) - 2;
  int top = static_cast<int>(std::floor(y0)) - 2;
  item.bounds = {left, top, static_cast<int>(std::ceil(x1)) + 2 - left,
                 static_cast<int>(std::ceil(y1)) + 2 - top};
  item.digest = d.value;
  return true;
}

bool UIRenderer::ListText(Text& text, DrawItem& item) {
  float scale = Canvas::ScaleFactor();
  Rect rect = text.transform().rect();
  std::optional<TextPlacement::Pixels> pixels = TextPlacement::PixelsOf(text, rect.width, scale);
  if (!pixels) return false;
  CachedText* cached = TextFor(text, pixels->size, pixels->wrapWidth);
  if (!cached) return false;
  SDL_Color c = ToSdl(text.DrawColor());
  for (const TextPlacement::Corner& corner :
       TextPlacement::Quad(rect, text.alignment, text.transform().LocalToWorldMatrix(),
                           cached->width, cached->height, scale)) {
    vertices_.push_back(Vertex(corner.position, c, corner.uv));
  }
  item.text = cached;
  return true;
}

void UIRenderer::ClearOnce() {
  if (cleared_) return;
  cleared_ = true;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &clip_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void UIRenderer::DrawListed(DrawItem& item) {
  SDL_Vertex* vertices = vertices_.data() + item.first;
  DrawSource source;
  if (item.text) {
    source.texture = item.text->texture;
  } else if (auto* image = dynamic_cast<Image*>(item.graphic)) {
    source = SourceFor(image->sprite.texture);
  } else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) {
    source = SourceFor(raw->texture);
  }
  scaledPending_ = ScaledPending::None;
  RenderMesh(source, vertices, item.count);
  // Drawn directly at a size that will be drawn from a scaled copy next time, or from a copy
  // just made but only in part: drawn again whole next frame, so it looks the same all over.
  SDL_Rect onCanvas;
  SDL_Rect covered;
  bool whole = !SDL_IntersectRect(&item.bounds, &canvasPixels_, &onCanvas) ||
               (SDL_IntersectRect(&onCanvas, &clip_, &covered) && covered.w == onCanvas.w &&
                covered.h == onCanvas.h);
  if (scaledPending_ == ScaledPending::Later || (scaledPending_ == ScaledPending::Made && !whole))
    redraw_.insert(item.graphic);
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
    if (source.changing && src.w == tw && src.h == th && std::fabs(dst.w - tw) <= 1.01f &&
        std::fabs(dst.h - th) <= 1.01f) {
      // The video, decoded at the size it is shown: rounding the fitted rectangle may miss
      // it by a pixel, and a copy at its own size costs a fraction of a scaled one.
      dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
    }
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
    scaledPending_ = ScaledPending::Later;
    return nullptr;  // a size seen once may be a passing animation
  }
  if (entry.texture) return &entry;
  if (entry.firstSeen == frame_ || entry.failed) return nullptr;
  scaledPending_ = ScaledPending::Made;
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

UIRenderer::DrawSource UIRenderer::SourceFor(const std::shared_ptr<Texture>& texture) {
  DrawSource source;
  source.texture = TextureFor(texture);
  if (!source.texture) return source;
  const CachedTexture& cached = textures_[texture->id];
  source.id = texture->id;
  source.opaque = cached.opaque;
  source.changing = texture->HasPixels();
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
      // The decoder's pictures have no alpha: copied without blending, as the bare blit
      // of a player, not through the blender.
      cached.opaque = texture->format == PixelFormat::BGRX32;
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
  cached.listed = frame_;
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

// Gives back the textures of pictures that are gone or long off the canvas, of scaled copies
// no longer drawn, and of text long off the canvas.
void UIRenderer::Prune() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto source = it->second.source.lock();
    bool idle = source && !source->HasPixels() && frame_ - it->second.listed > PICTURE_KEEP_FRAMES;
    if (!source || idle) {
      SDL_DestroyTexture(it->second.texture);
      if (idle) SdlImageLoader::Release(*source);  // decoded again when next on the canvas
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // A picture still on the canvas keeps the copy it was last drawn from, however long ago.
  std::unordered_map<uint64_t, uint64_t> latest;
  for (const auto& [key, cached] : scaled_) {
    uint64_t& last = latest[key.texture];
    last = std::max(last, cached.lastUsed);
  }
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    auto source = textures_.find(it->first.texture);
    bool gone = source == textures_.end() || source->second.source.expired();
    bool stale = frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES &&
                 (gone || it->second.lastUsed != latest[it->first.texture] ||
                  frame_ - source->second.listed > TEXT_KEEP_FRAMES);
    if (gone || stale) {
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
