#pragma once
// A store of promo entries set up in the scene; hands out one at random. Main thread.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "promotion/promo_records.h"

#include <vector>

class PromoAsset : public Component {
 public:
  static inline AppInstance<PromoAsset> Instance;

  std::vector<PromoInfo> promoInfo;

  // One entry, drawn uniformly at random; null when there is none.
  const PromoInfo* GetPromo() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
