#pragma once
// The one way out to an app store: turns a store id into the link of the market this build
// targets, and counts the visit in analytics unless the link's kind is None. Main thread.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "menus/custom_button.h"
#include "promotion/promotion_type.h"

#include <string>

class MarketURLHelper : public Component {
 public:
  static inline AppInstance<MarketURLHelper> Instance;

  static inline const std::string GOOGLE_MARKET_PREURL = "market://details?id=";
  // The "amazon_store_url" setting: the appstore's web page prefix, followed by the id.
  static std::string AMAZON_MARKET_PREURL();

  void OpenMarketUrl(const std::string& marketUrl, PromotionType type);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// A button that opens a link, after a completed hold of the parental gate.
class GoToURL : public CustomButton {
 public:
  std::string url;
  void OnClickHandle() override;
};

// A button that opens a store page through the gate; `url` holds the store id.
class GoToMarketUrl : public GoToURL {
 public:
  PromotionType type = PromotionType::None;
  void OnClickHandle() override;
};
