#include "engine/ui/raw_image.h"

std::vector<UIVertex> RawImage::BuildMesh() const {
  auto c = transform().GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
  float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
  float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  return {{c[0], {u0, v1}}, {c[1], {u0, v0}}, {c[2], {u1, v0}},
          {c[0], {u0, v1}}, {c[2], {u1, v0}}, {c[3], {u1, v1}}};
}
