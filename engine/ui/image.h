#pragma once
// A sprite drawn in the graphic's rectangle, whole (Simple) or in part (Filled: a wipe from
// one edge, or a clock sweep about the centre, showing fillAmount of it).

#include "engine/assets/texture.h"
#include "engine/ui/graphic.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  ::Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  // 0 to 1; values outside draw as the nearest end.
  float fillAmount = 1.0f;
  // Radial sweep direction.
  bool fillClockwise = true;
  // Shrinks the drawn rectangle to the sprite's aspect (about the pivot).
  bool preserveAspect = false;

  // The rectangle drawn in local space, after preserveAspect.
  Rect DrawRect() const;
  std::vector<UIVertex> BuildMesh() const override;
};
