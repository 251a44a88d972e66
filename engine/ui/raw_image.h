#pragma once
// A texture drawn in the graphic's rectangle, through a rectangle of texture coordinates
// (the video picture; the renderer re-uploads its pixels when their version changes).

#include "engine/assets/texture.h"
#include "engine/ui/graphic.h"

#include <memory>

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // In texture coordinates 0 to 1 (v down from the top).
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  // Shrinks the drawn rectangle to the texture's aspect (about the pivot): a picture of another
  // shape than the rectangle is letterboxed, not stretched.
  bool preserveAspect = false;

  // The rectangle drawn in local space, after preserveAspect.
  Rect DrawRect() const;
  std::vector<UIVertex> BuildMesh() const override;
};
