#pragma once
// The kind of a store link. The value names are sent in analytics, so they are part of the
// interface.

#include <cstdint>

enum class PromotionType : int32_t { MoreApps = 0, Promo = 1, RoundPromo = 2, None = 3 };

inline const char* ToString(PromotionType type) {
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
