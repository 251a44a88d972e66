/*
 * Switches the layout through the Animator, the scale and the height; Start takes the big height
 * from the scene.
 */
#include "menus/png_anim.h"

void PngAnim::Start() {
  anim_ = GetComponent<Animator>();
  rect_ = &transform();
  bigButtonYPos = rect_->anchoredPosition.y;
}

void PngAnim::SetAnimState(ButtonType type) {
  // SetAnimState may run before Start has set rect_.
  if (!rect_) rect_ = &transform();
  bool small = type == ButtonType::Small;
  if (anim_) anim_->SetEnabled(!small);
  float scale = small ? 0.4f : 1.0f;
  rect_->localScale = {scale, scale, scale};
  rect_->anchoredPosition = {0.0f, small ? smallButtonYPos : bigButtonYPos};
}
