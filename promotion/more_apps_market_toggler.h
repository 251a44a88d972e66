#pragma once
// Keeps only the store buttons of the market this build targets. Main thread.

#include "engine/core/object.h"

class MoreAppsMarketToggler : public Component {
 public:
  GameObject* GoogleApps = nullptr;
  GameObject* AmazonApps = nullptr;

 protected:
  void Start() override;
};
