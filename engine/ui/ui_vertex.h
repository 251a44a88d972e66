#pragma once
// A vertex of a graphic's triangles: canvas-space position and texture coordinates (0 to 1,
// v down from the texture's top edge, as renderers sample).

#include "engine/core/math.h"

struct UIVertex {
  Vector2 position;
  Vector2 uv;
};
