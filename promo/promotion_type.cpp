/*
 * Maps each promotion type to a fixed string, with "None" also covering values outside the enum.
 */
#include "promo/promotion_type.h"

const char* ToString(PromotionType type) {
  switch (type) {
    case PromotionType::MoreApps:
      return "MoreApps";
    case PromotionType::Promo:
      return "Promo";
    case PromotionType::RoundPromo:
      return "RoundPromo";
    case PromotionType::None:
      return "None";
  }
  return "None";
}
