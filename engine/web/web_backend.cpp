/*
 * Draws the UI canvases on the page through the rb_web_ calls and carries the page's events back
 * into the engine. Each Render rebuilds a flat list of items in draw order, their vertices in one
 * shared array, and compares digests with the list last shown to redraw just the changed areas, or
 * everything when dirty_ is set. Building the list also tells canvases whether they are covered or
 * dimmed. Laid-out text is cached between frames and released once unused for long. The frame
 * function runs only between RunFrames and StopFrames.
 */
#include "engine/web/web_backend.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/screen.h"
#include "engine/run/screenshots.h"
#include "engine/run/trace.h"
#include "engine/ui/area_merge.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_placement.h"
#include "engine/web/web_calls.h"
#include "engine/web/web_image_loader.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

WebBackend* current = nullptr;
// Null while frames are stopped; FrameIn, FrameNow and the page's frame callback check it first.
void (*frameFunction)() = nullptr;

// Laid-out text off the canvas for this many frames gives its canvas back.
constexpr uint64_t TEXT_KEEP_FRAMES = 300;
constexpr uint64_t PRUNE_EVERY_FRAMES = 120;

int Byte(float v) {
  return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// FNV-1a over raw bytes.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the value's own bytes, so a pointer counts by its address, not by what it points to.
  template <typename T>
  void Add(const T& v) {
    Add(&v, sizeof(v));
  }
};

// Whether six vertices (x, y, u, v each) are an upright rectangle whose texture coordinates
// follow its corners; gives the rectangle and the texture corners (top left, bottom right).
bool UprightQuad(const float* v, int count, float& x0, float& y0, float& x1, float& y1, float& u0,
                 float& v0, float& u1, float& v1) {
  if (count != 6) return false;
  x0 = x1 = v[0];
  y0 = y1 = v[1];
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i * 4]);
    x1 = std::max(x1, v[i * 4]);
    y0 = std::min(y0, v[i * 4 + 1]);
    y1 = std::max(y1, v[i * 4 + 1]);
  }
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  bool have[4] = {false, false, false, false};
  float slot[4] = {0, 0, 0, 0};  // u at the left, u at the right, v at the top, v at the bottom
  // The first vertex on a side sets that side's texture coordinate and later ones must agree, so a
  // picture turned within its rectangle fails here and is drawn as triangles.
  auto check = [&](int which, float value) {
    if (!have[which]) {
      have[which] = true;
      slot[which] = value;
      return true;
    }
    return same(slot[which], value);
  };
  for (int i = 0; i < count; ++i) {
    const float* p = v + i * 4;
    bool left = same(p[0], x0), right = same(p[0], x1);
    bool top = same(p[1], y0), bottom = same(p[1], y1);
    if ((!left && !right) || (!top && !bottom)) return false;
    if (left && !check(0, p[2])) return false;
    if (right && !check(1, p[2])) return false;
    if (top && !check(2, p[3])) return false;
    if (bottom && !check(3, p[3])) return false;
  }
  if (!have[0] || !have[1] || !have[2] || !have[3]) return false;
  u0 = slot[0];
  u1 = slot[1];
  v0 = slot[2];
  v1 = slot[3];
  return true;
}

}  // namespace

WebBackend::WebBackend(std::function<void(int width, int height, float dpi)> onScreenMetrics)
    : onScreenMetrics_(std::move(onScreenMetrics)) {
  current = this;
  // A script's screenshots are files of the page's own file system (FS in the console).
  Screenshots::SetTaker([this](const std::string& path, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
      error = "the page has no canvas yet";
      return false;
    }
    BuildList();
    DrawAll();
    // The next Render compares with what the screenshot left on the canvas.
    shown_ = items_;
    if (!rb_web_screenshot(path.c_str())) {
      error = "the browser did not give the canvas's pixels";
      return false;
    }
    return true;
  });
  // One thread: a post can only come from the page's own callbacks.
  MainThread::SetWakeHook([] { FrameIn(0.0); });
  rb_web_start();
}

WebBackend::~WebBackend() {
  // The taker captures this object, so it must not outlive it.
  Screenshots::SetTaker(nullptr);
  MainThread::SetWakeHook(nullptr);
  for (auto& [key, cached] : texts_) rb_web_text_release(cached.id);
  // A newer backend may have taken over, and it must stay reachable for the page's callbacks.
  if (current == this) current = nullptr;
}

WebBackend* WebBackend::Current() {
  return current;
}

void WebBackend::RunFrames(void (*frame)()) {
  frameFunction = frame;
  rb_web_frames(1);
}

void WebBackend::StopFrames() {
  frameFunction = nullptr;
  rb_web_frames(0);
}

void WebBackend::FrameIn(double seconds) {
  if (frameFunction) rb_web_frame_in(std::max(0.0, seconds));
}

void WebBackend::FrameNow() {
  if (frameFunction) rb_web_frame_in(-1.0);
}

void WebBackend::Resize(int width, int height, float dpi) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Wake();
  Screen::SetSize(width, height);
  if (onScreenMetrics_) onScreenMetrics_(width, height, dpi);
  // ChangedAreas compares items, not canvas sizes, so a new size has to ask for a full draw.
  dirty_ = true;
}

void WebBackend::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Trace::Emit(visible ? "resume" : "pause");
  // Pushed before the direct frame call below, so that the pause is already pending when that
  // frame runs.
  Input::PushApplicationPause(!visible);
  Wake();
  if (visible) {
    dirty_ = true;
  } else if (frameFunction) {
    frameFunction();  // no animation frame comes while the tab is hidden
  }
}

void WebBackend::Render() {
  if (!visible_ || width_ <= 0 || height_ <= 0) return;
  BuildList();
  if (dirty_) {
    dirty_ = false;
    DrawAll();
  } else if (std::vector<Rect> areas = ChangedAreas(); !areas.empty()) {
    ++drawn_;
    for (const Rect& area : areas) DrawArea(area);
  }
  shown_ = items_;
  if (frame_ % PRUNE_EVERY_FRAMES == 0) Prune();
}

// An item's old and new bounds both go in, so a graphic that moved is erased where it was and
// drawn where it is; a new item adds its one rectangle and a vanished one its last. The graphics
// in shown_ serve only as map keys and must not be dereferenced, as they may be gone by now.
std::vector<Rect> WebBackend::ChangedAreas() const {
  if (items_.size() == shown_.size()) {
    bool same = true;
    for (size_t i = 0; i < items_.size() && same; ++i) same = items_[i].digest == shown_[i].digest;
    if (same) return {};
  }
  AreaMerge areas(Rect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)});
  std::unordered_map<const Graphic*, size_t> before;
  for (size_t i = 0; i < shown_.size(); ++i) before.emplace(shown_[i].graphic, i);
  std::vector<bool> matched(shown_.size(), false);
  for (const Item& item : items_) {
    auto found = before.find(item.graphic);
    if (found != before.end()) {
      matched[found->second] = true;
      const Item& old = shown_[found->second];
      if (old.digest == item.digest) continue;
      areas.Add(old.bounds);
    }
    areas.Add(item.bounds);
  }
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (!matched[i]) areas.Add(shown_[i].bounds);
  }
  return areas.ToDraw();
}

void WebBackend::BuildList() {
  ++frame_;
  items_.clear();
  vertices_.clear();
  Rect area = Canvas::ScreenRect();
  canvasPixels_ = {std::round(area.x), std::round(area.y), std::round(area.width),
                   std::round(area.height)};
  const Graphic* previous = nullptr;
  RectTransform::FrozenLayout frozen;
  std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
  std::vector<const Graphic*> backdrops(canvases.size(), nullptr);
  for (size_t at = 0; at < canvases.size(); ++at) {
    Canvas* canvas = canvases[at];
    canvas->SetCovered(false);
    const Graphic* backdrop = nullptr;
    for (Graphic* graphic : canvas->GraphicsInDrawOrder(
             Rect{0.0f, 0.0f, Canvas::referenceResolution.x, Canvas::referenceResolution.y})) {
      Item item;
      if (!ListGraphic(*graphic, previous, item)) continue;
      if (Dims(item)) backdrop = graphic;
      if (Covers(item)) {
        // Nothing drawn before it can be seen (the home screen under the player): it starts
        // the list, so what moves beneath changes nothing that is drawn, and wakes nothing.
        items_.clear();
        vertices_.clear();
        for (size_t below = 0; below < at; ++below) canvases[below]->SetCovered(true);
        // Listed again because the clear dropped its vertices: item.first must now be 0, and no
        // graphic precedes it.
        if (!ListGraphic(*graphic, nullptr, item)) continue;
      }
      items_.push_back(item);
      previous = graphic;
    }
    backdrops[at] = backdrop;
  }
  // A backdrop dims the canvases drawn before its own, and what its own draws before it:
  // their animations wake no frames while a popup is open.
  bool dimmed = false;
  // Runs from the top canvas down, so dimmed tells whether a canvas above has a backdrop. With
  // canvases 0, 1 and 2 and a backdrop in 1, canvases 2 and 1 get false and 0 gets true.
  for (size_t at = canvases.size(); at-- > 0;) {
    canvases[at]->SetBackdrop(backdrops[at], dimmed);
    dimmed = dimmed || backdrops[at] != nullptr;
  }
}

// Fills item and appends its vertices; false means there is nothing to draw, with vertices_ left
// as it was. The cheap checks come first, so that transparent and scrolled-away graphics cost no
// text layout or mesh.
bool WebBackend::ListGraphic(Graphic& graphic, const Graphic* previous, Item& item) {
  Color color = graphic.DrawColor();
  if (color.a <= 0.0f) return false;
  const Rect visible{0.0f, 0.0f, Canvas::referenceResolution.x, Canvas::referenceResolution.y};
  if (TextPlacement::OutOf(graphic, graphic.transform().GetWorldRect(), visible)) return false;
  auto* text = dynamic_cast<Text*>(&graphic);
  item.graphic = &graphic;
  item.r = Byte(color.r);
  item.g = Byte(color.g);
  item.b = Byte(color.b);
  item.a = Byte(color.a);
  item.first = vertices_.size();
  if (text) {
    if (!ListText(*text, item)) return false;
  } else {
    const Texture* texture = nullptr;
    auto* image = dynamic_cast<Image*>(&graphic);
    if (image) texture = image->sprite.texture.get();
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
      if (!raw->texture) return false;  // no picture yet (a video not started)
      texture = raw->texture.get();
    }
    float tw = 1.0f, th = 1.0f;
    if (texture) {
      item.kind = 0;
      item.id = WebImageLoader::IdOf(*texture);
      // A picture without a browser image (CPU pixels) is not drawn here.
      if (item.id == 0) return false;
      int ready = rb_web_image_ready(item.id);
      // An undecoded picture must not count as opaque, or BuildList would drop what lies beneath
      // while nothing hides it yet.
      item.opaque = ready && WebImageLoader::IsOpaque(*texture);
      tw = static_cast<float>(texture->width);
      th = static_cast<float>(texture->height);
      // Drawn again once the browser has decoded it, and at each new picture of a
      // picture that changes (the video's).
      item.digest = ready + (texture->version << 1);
    } else {
      // Only an Image without a texture counts as a plain fill; another untextured graphic is
      // still drawn but neither covers nor dims.
      item.plain = image != nullptr;
    }
    std::vector<UIVertex> mesh = graphic.BuildMesh();
    if (mesh.empty()) {
      vertices_.resize(item.first);
      return false;
    }
    for (const UIVertex& v : mesh) {
      Vector2 p = Canvas::CanvasToScreen(v.position);
      // Texture coordinates are kept in the texture's pixels: u 0.5 on a picture 256 wide becomes
      // 128.
      vertices_.insert(vertices_.end(), {p.x, p.y, v.uv.x * tw, v.uv.y * th});
    }
  }
  item.count = static_cast<int>((vertices_.size() - item.first) / 4);
  Digest d;
  d.Add(item.digest);
  d.Add(&graphic);
  // The graphic drawn before is part of the digest, so a change of order shows: when A, B becomes
  // B, A, both digests change and both areas are redrawn.
  d.Add(previous);
  d.Add(item.kind);
  d.Add(item.id);
  d.Add(item.r);
  d.Add(item.g);
  d.Add(item.b);
  d.Add(item.a);
  d.Add(vertices_.data() + item.first, sizeof(float) * (vertices_.size() - item.first));
  item.digest = d.value;
  float x0 = vertices_[item.first], x1 = x0, y0 = vertices_[item.first + 1], y1 = y0;
  for (size_t i = item.first; i < vertices_.size(); i += 4) {
    x0 = std::min(x0, vertices_[i]);
    x1 = std::max(x1, vertices_[i]);
    y0 = std::min(y0, vertices_[i + 1]);
    y1 = std::max(y1, vertices_[i + 1]);
  }
  // A margin for the smoothing at the edges.
  x0 = std::floor(x0) - 2.0f;
  y0 = std::floor(y0) - 2.0f;
  // For x from 10.3 to 20.6 the bounds start at 8 and are 15 wide, ending at 23.
  item.bounds = {x0, y0, std::ceil(x1) + 2.0f - x0, std::ceil(y1) + 2.0f - y0};
  return true;
}

bool WebBackend::Covers(const Item& item) const {
  return (item.plain || item.opaque) && item.a == 255 && Spans(item, canvasPixels_);
}

// Half alpha is enough: 0.5 becomes 127.5 and rounds to 128. A textured picture does not count,
// even an opaque one.
bool WebBackend::Dims(const Item& item) const {
  return item.plain && item.a >= 128 && Spans(item, canvasPixels_);
}

bool WebBackend::Spans(const Item& item, const Rect& area) const {
  float x0, y0, x1, y1, u0, v0, u1, v1;
  if (!UprightQuad(vertices_.data() + item.first, item.count, x0, y0, x1, y1, u0, v0, u1, v1))
    return false;
  constexpr float SLACK = 0.5f;  // of a pixel, for the rounding of the canvas's corners
  return x0 <= area.x + SLACK && y0 <= area.y + SLACK && x1 >= area.x + area.width - SLACK &&
         y1 >= area.y + area.height - SLACK;
}

bool WebBackend::ListText(Text& text, Item& item) {
  // PixelsOf and Quad must get the same scale, since one multiplies by it and the other divides.
  float scale = Canvas::ScaleFactor();
  Rect rect = text.transform().rect();
  std::optional<TextPlacement::Pixels> pixels = TextPlacement::PixelsOf(text, rect.width, scale);
  if (!pixels) return false;
  CachedText* cached = TextFor(text, pixels->size, pixels->wrapWidth);
  if (!cached) return false;
  for (const TextPlacement::Corner& corner :
       TextPlacement::Quad(rect, text.alignment, text.transform().LocalToWorldMatrix(),
                           cached->width, cached->height, scale)) {
    Vector2 p = Canvas::CanvasToScreen(corner.position);
    vertices_.insert(vertices_.end(), {p.x, p.y, corner.uv.x * static_cast<float>(cached->width),
                                       corner.uv.y * static_cast<float>(cached->height)});
  }
  item.kind = 1;
  // Colour is not part of the cached layout's key; the tinted id carries it, so a colour change
  // needs no new layout.
  item.id = rb_web_text_tinted(cached->id, item.r, item.g, item.b);
  return true;
}

// Finds the layout or makes it. The text comes last in the key, so a '|' inside it cannot be taken
// for a separator: a bold, centred Play at 40 pixels, wrapped at 300, gives 40|300|1b|Play.
WebBackend::CachedText* WebBackend::TextFor(const Text& text, int pixelSize, int wrapWidth) {
  int align = TextPlacement::HorizontalOf(text.alignment);
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' +
                    std::to_string(align) + (text.bold ? "b|" : "|") + text.text;
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    int size[2] = {0, 0};
    int id =
        rb_web_text_new(text.text.c_str(), pixelSize, text.bold ? 1 : 0, wrapWidth, align, size);
    if (id == 0) return nullptr;
    found = texts_.emplace(std::move(key), CachedText{id, size[0], size[1], frame_}).first;
  }
  // Set for a found entry too, or Prune would release text that is still on show.
  found->second.lastUsed = frame_;
  return &found->second;
}

void WebBackend::DrawAll() {
  ++drawn_;
  rb_web_begin(width_, height_);
  for (const Item& item : items_) DrawItem(item);
  DrawBars();
}

// Items that overlap the area are drawn again in list order, changed or not, since a changed one
// may lie beneath or above them; the clip keeps the rest of the canvas as it was.
void WebBackend::DrawArea(const Rect& area) {
  rb_web_clip_begin(area.x, area.y, area.width, area.height);
  for (const Item& item : items_) {
    if (Overlap(item.bounds, area)) DrawItem(item);
  }
  DrawBars();
  rb_web_clip_end();
}

// The bars beside a canvas of another shape than the page stay black.
void WebBackend::DrawBars() {
  // Filled after the items, so graphics that overhang the canvas are hidden. On a page 1000 wide
  // with a canvas of 800 starting at 100, the bars run from 0 to 100 and from 900 to 1000.
  Rect area = Canvas::ScreenRect();
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  float right = area.x + area.width, bottom = area.y + area.height;
  if (area.x > 0) rb_web_fill_rect(0, 0, area.x, h, 0, 0, 0, 255);
  if (right < w) rb_web_fill_rect(right, 0, w - right, h, 0, 0, 0, 255);
  if (area.y > 0) rb_web_fill_rect(0, 0, w, area.y, 0, 0, 0, 255);
  if (bottom < h) rb_web_fill_rect(0, bottom, w, h - bottom, 0, 0, 0, 255);
}

void WebBackend::DrawItem(const Item& item) {
  const float* v = vertices_.data() + item.first;
  float x0, y0, x1, y1, u0, v0, u1, v1;
  bool upright = UprightQuad(v, item.count, x0, y0, x1, y1, u0, v0, u1, v1);
  if (item.kind < 0) {
    if (upright) {
      rb_web_fill_rect(x0, y0, x1 - x0, y1 - y0, item.r, item.g, item.b, item.a);
    } else {
      rb_web_fill_triangles(v, item.count, item.r, item.g, item.b, item.a);
    }
    return;
  }
  if (upright) {
    if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) return;
    // Mirrored texture coordinates draw mirrored.
    float dw = x1 - x0, dh = y1 - y0, dx = x0, dy = y0;
    if (u1 < u0) {
      std::swap(u0, u1);
      dx = x1;
      dw = -dw;
    }
    if (v1 < v0) {
      std::swap(v0, v1);
      dy = y1;
      dh = -dh;
    }
    // After this dx and dy are the upper left corner again, and just the signs of dw and dh tell
    // of mirroring: a mirrored picture from 10 to 30 first has dx 30 and dw -20, then dx 10 and dw
    // -20.
    if (dw < 0) dx += dw;
    if (dh < 0) dy += dh;
    // The minimum keeps the source area from being empty when all corners share one texture
    // coordinate.
    rb_web_draw_image(item.kind, item.id, u0, v0, std::max(u1 - u0, 0.01f),
                      std::max(v1 - v0, 0.01f), dx, dy, dw, dh, item.r, item.g, item.b, item.a);
    return;
  }
  rb_web_draw_triangles(item.kind, item.id, v, item.count, item.r, item.g, item.b, item.a);
}

// Text last used at frame 100 survives a pass at frame 360, being 260 frames old, and goes at 480,
// when it is 380 old. Erasing gives the next iterator, so the loop steps on by itself only when it
// keeps an entry.
void WebBackend::Prune() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
      rb_web_text_release(it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- what the page calls ----
extern "C" {

// Kind 0 is a press, 1 a move, and any other value a release.
EMSCRIPTEN_KEEPALIVE void rb_web_pointer(int kind, float x, float y, int pointer) {
  if (WebBackend* backend = WebBackend::Current()) backend->Wake();
  if (kind == 0) {
    Input::PushPointerDown(x, y, pointer);
  } else if (kind == 1) {
    Input::PushPointerMove(x, y, pointer);
  } else {
    Input::PushPointerUp(x, y, pointer);
  }
}

EMSCRIPTEN_KEEPALIVE void rb_web_back() {
  if (WebBackend* backend = WebBackend::Current()) backend->Wake();
  Input::PushBackKey();
}

// Does nothing once StopFrames has cleared the function, even if the page still calls.
EMSCRIPTEN_KEEPALIVE void rb_web_run_frame() {
  if (frameFunction) frameFunction();
}

EMSCRIPTEN_KEEPALIVE void rb_web_resize(int width, int height, float dpi) {
  if (WebBackend* backend = WebBackend::Current()) backend->Resize(width, height, dpi);
}

EMSCRIPTEN_KEEPALIVE void rb_web_visible(int visible) {
  if (WebBackend* backend = WebBackend::Current()) backend->SetVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void rb_web_audio_state(int running) {
  Debug::Log("sound is {}", running ? "on" : "waiting for the first tap");
}
}
