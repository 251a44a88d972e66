/*
 * Draws a texture as two triangles: DrawRect() settles the local rectangle, and BuildMesh() takes
 * its corners to canvas space and pairs them with uvRect.
 */
#include "engine/ui/raw_image.h"

Rect RawImage::DrawRect() const {
  Rect r = transform().rect();
  if (!preserveAspect || !texture || texture->width <= 0 || texture->height <= 0) return r;
  // Only the part uvRect shows counts: 1920 x 1080 with uvRect.width 0.5 gives 960 / 1080, about
  // 0.89.
  float textureRatio = static_cast<float>(texture->width) * uvRect.width /
                       (static_cast<float>(texture->height) * uvRect.height);
  return r.Fitted(textureRatio, transform().pivot);
}

std::vector<UIVertex> RawImage::BuildMesh() const {
  Affine2D m = transform().LocalToWorldMatrix();
  Rect r = DrawRect();
  // lower-left, upper-left, upper-right, lower-right
  Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                  m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
  float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  // v grows downwards but y upwards, so the lower corners take v1.
  return {{c[0], {u0, v1}}, {c[1], {u0, v0}}, {c[2], {u1, v0}},
          {c[0], {u0, v1}}, {c[2], {u1, v0}}, {c[3], {u1, v1}}};
}
