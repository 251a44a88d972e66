/*
 * Turns minutes into bar heights on a scale shared by the bars and the limit line. Show picks the
 * scale's top with ScaleTop, then places each bar, label and line through BarHeight, so they stay
 * comparable with one another.
 */
#include "parents/week_chart.h"

#include "foundation/texts.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Minutes between two possible tops of the scale.
constexpr double SCALE_STEP = 15.0;
// From a bar's top to the middle of its minutes above it.
constexpr float LABEL_GAP = 28.0f;

}  // namespace

// With 37 as the largest value and a limit of 30, the top is ceil(37 / 15) * 15 = 45. The lower
// bound gives a week without use a scale of 15 instead of 0.
double WeekChart::ScaleTop(const std::array<double, DAYS>& minutes, int32_t limitMinutes) {
  double top = std::max(static_cast<double>(limitMinutes), 0.0);
  for (double value : minutes) top = std::max(top, value);
  return std::max(SCALE_STEP, std::ceil(top / SCALE_STEP) * SCALE_STEP);
}

std::string WeekChart::DayName(int weekday) {
  static const char* const NAMES[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The second modulo brings negative numbers into range: -4 becomes 3, "Wed".
  return NAMES[((weekday % 7) + 7) % 7];
}

float WeekChart::BarHeight(double minutes, double top) const {
  // Written as negated comparisons so that NaN gives 0 as well.
  if (!(minutes > 0.0) || !(top > 0.0)) return 0.0f;
  return static_cast<float>(std::min(minutes / top, 1.0)) * plotHeight;
}

void WeekChart::Show(const std::array<double, DAYS>& minutes, int todayWeekday,
                     int32_t limitMinutes) {
  double top = ScaleTop(minutes, limitMinutes);
  for (size_t i = 0; i < days.size() && i < minutes.size(); ++i) {
    const Day& day = days[i];
    bool today = i + 1 == days.size();
    float height = BarHeight(minutes[i], top);
    if (day.bar) {
      RectTransform& rect = day.bar->gameObject()->transform;
      rect.sizeDelta.y = height;
      day.bar->color = today ? todayColor : barColor;
      // A day without use shows no bar at all, not a sliver.
      day.bar->SetEnabled(height > 0.0f);
    }
    if (day.minutes) {
      long whole = std::lround(minutes[i]);
      day.minutes->text = Texts::Format(Texts::Tr("{0} min"), {std::to_string(whole)});
      day.minutes->gameObject()->transform.anchoredPosition.y = height + LABEL_GAP;
    }
    // Counts back from today and may go below 0, which DayName wraps: on a Tuesday (2) the first
    // of seven days is 2 - 6 = -4, a Wednesday.
    int weekday = todayWeekday - static_cast<int>(days.size() - 1 - i);
    if (day.name) day.name->text = Texts::Tr(today ? "Today" : DayName(weekday));
  }
  bool limit = limitMinutes > 0;
  if (limitLine) {
    // The limit went into the scale's top, so the line never needs cutting off at the plot's
    // height.
    limitLine->gameObject()->transform.anchoredPosition.y = BarHeight(limitMinutes, top);
    limitLine->gameObject()->SetActive(limit);
  }
  if (limitText) {
    limitText->text =
        limit ? Texts::Format(Texts::Tr("Limit\n{0} min"), {std::to_string(limitMinutes)}) : "";
    limitText->gameObject()->transform.anchoredPosition.y = BarHeight(limitMinutes, top);
  }
}
