/*
 * Builds the triangles for a sprite, whole or partly filled. BuildMesh sets up a Frame with the
 * drawn rectangle, its transform and the sprite's part of the texture, then emits quads or a
 * radial fan in normalised coordinates. Frame::At maps position and texture coordinate from the
 * same spot, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265358979f;

// A point of the drawn rectangle in normalised coordinates (0 to 1 across, 0 to 1 up).
struct Spot {
  float nx;
  float ny;
};

struct Frame {
  Affine2D toWorld;
  Rect local;
  Rect uv;  // u0, v0 (top), width, height

  UIVertex At(Spot s) const {
    Vector2 p{local.x + s.nx * local.width, local.y + s.ny * local.height};
    // Texture v runs down from the top while ny runs up, hence the flip: ny = 1 gives uv.y, the
    // sprite's top edge.
    return {toWorld.Apply(p), {uv.x + s.nx * uv.width, uv.y + (1.0f - s.ny) * uv.height}};
  }
  void Quad(std::vector<UIVertex>& out, Spot lo, Spot hi) const {
    UIVertex a = At(lo), b = At({lo.nx, hi.ny}), c = At(hi), d = At({hi.nx, lo.ny});
    out.insert(out.end(), {a, b, c, a, c, d});
  }
};

// The point where a ray from the centre at `degrees` (normalised square space, 0 = right,
// counter-clockwise) leaves the square.
Spot EdgePoint(float degrees) {
  float r = degrees * PI / 180.0f;
  float dx = std::cos(r), dy = std::sin(r);
  // Stretches the direction until its longer component reaches the edge. At 45 degrees both are
  // about 0.707, t is about 1.414 and the result is the corner (1, 1). The longer component is
  // never near zero, so the division holds.
  float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t * 0.5f, 0.5f + dy * t * 0.5f};
}

// Half a clockwise sweep from the bottom runs from -90 to -270 degrees and passes the corners at
// -135 and -225. That makes three triangles covering the left half.
void RadialFan(const Frame& f, std::vector<UIVertex>& out, int origin, float amount,
               bool clockwise) {
  static constexpr float START[] = {-90.0f, 0.0f, 90.0f, 180.0f};
  float start = START[std::clamp(origin, 0, 3)];
  float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
  // Points along the sweep: its start, every corner it passes, its end.
  std::vector<float> angles{start};
  float dir = clockwise ? -1.0f : 1.0f;
  float corner = start + dir * 45.0f;  // the first corner after any edge midpoint start
  // Corners need their own points, since a straight line between two edges would cut them off.
  while (std::fabs(corner - start) < std::fabs(sweep)) {
    angles.push_back(corner);
    corner += dir * 90.0f;
  }
  angles.push_back(start + sweep);
  UIVertex centre = f.At({0.5f, 0.5f});
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    out.insert(out.end(), {centre, f.At(EdgePoint(angles[i])), f.At(EdgePoint(angles[i + 1]))});
  }
}

}  // namespace

Rect Image::DrawRect() const {
  Rect r = transform().rect();
  if (!preserveAspect || !sprite) return r;
  return r.Fitted(sprite.Aspect(), transform().pivot);
}

std::vector<UIVertex> Image::BuildMesh() const {
  Frame f{transform().LocalToWorldMatrix(), DrawRect(), {0.0f, 0.0f, 1.0f, 1.0f}};
  // Without a usable texture size the coordinates stay at the full 0 to 1 range, which also avoids
  // dividing by zero. A sprite at x = 256 in a texture 1024 wide starts at u = 0.25.
  if (sprite && sprite.texture->width > 0 && sprite.texture->height > 0) {
    float tw = static_cast<float>(sprite.texture->width);
    float th = static_cast<float>(sprite.texture->height);
    f.uv = {sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.width / tw,
            sprite.rect.height / th};
  }
  std::vector<UIVertex> out;
  if (type == Type::Simple) {
    f.Quad(out, {0, 0}, {1, 1});
    return out;
  }
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0.0f) return out;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == Right) {
        // An amount of 0.25 covers 0.75 to 1 across.
        f.Quad(out, {1.0f - amount, 0}, {1, 1});
      } else {
        f.Quad(out, {0, 0}, {amount, 1});
      }
      break;
    case FillMethod::Vertical:
      if (fillOrigin == Top) {
        f.Quad(out, {0, 1.0f - amount}, {1, 1});
      } else {
        f.Quad(out, {0, 0}, {1, amount});
      }
      break;
    case FillMethod::Radial360:
      RadialFan(f, out, fillOrigin, amount, fillClockwise);
      break;
  }
  return out;
}
