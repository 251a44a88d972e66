#pragma once
// The more-apps icon on the home screen: cycles through the catalogue's thumbnails, one every
// two seconds, showing DefaultIcon for a thumbnail that did not load. Cycling runs while the
// icon is enabled and has at least one entry; enabling it again starts from the first. Its
// first child is the more-apps button, which the catalogue loader shows. Main thread.

#include "engine/assets/texture.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <memory>
#include <vector>

class Animator;
class RawImage;

class PromoIconManger : public Component {
 public:
  RawImage* Thumbnail = nullptr;
  // The more-apps view's controller, driven by the flag "show".
  Animator* MoreAppsPanel = nullptr;
  std::shared_ptr<Texture> DefaultIcon;
  std::vector<std::shared_ptr<Texture>> textures;

  // Seconds each thumbnail stays.
  static constexpr double CYCLE_SECONDS = 2.0;

  // Keeps the thumbnails and, when there is at least one, starts cycling from the first.
  void StartShowingThumbnail(std::vector<std::shared_ptr<Texture>> thumbnails);
  void ShowPanel();
  void HidePanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartCycle();
  Routine Cycle();
};
