#pragma once
// The kind of a promotion link, for analytics: the more-apps panel, a promo panel, the round
// promo, or none (a link that is not counted).

#include <cstdint>

enum class PromotionType : int32_t { MoreApps = 0, Promo = 1, RoundPromo = 2, None = 3 };

// The value's name ("Promo").
const char* ToString(PromotionType type);
