#pragma once
// A bar chart of the minutes of video watched on each of the last seven days, drawn with plain
// coloured rectangles: one bar per day, growing up from the chart's bottom edge, with its
// minutes above it and its day's name below, and a line across at the daily limit when one is
// set. The prefab makes the objects; Show lays them out. Main thread only.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Image;
class Text;

class WeekChart : public Component {
 public:
  static constexpr int DAYS = 7;

  struct Day {
    Image* bar = nullptr;
    Text* minutes = nullptr;
    Text* name = nullptr;
  };
  // Oldest first, today last.
  std::vector<Day> days;
  Image* limitLine = nullptr;
  Text* limitText = nullptr;
  // Canvas units from the bars' foot to the top of the scale.
  float plotHeight = 400.0f;
  Color barColor{0.45f, 0.32f, 0.72f, 1.0f};
  Color todayColor{0.98f, 0.55f, 0.18f, 1.0f};

  // `minutes` oldest first; `todayWeekday` is the last day's weekday (0 Sunday); a limit of
  // 0 draws no line.
  void Show(const std::array<double, DAYS>& minutes, int todayWeekday, int32_t limitMinutes);

  // The minutes at the top of the scale: the largest value or the limit, rounded up to a
  // multiple of 15, and 15 at least.
  static double ScaleTop(const std::array<double, DAYS>& minutes, int32_t limitMinutes);
  // "Mon" for 1; 0 is Sunday.
  static std::string DayName(int weekday);
  // The height of a bar of `minutes` on a scale topped at `top`, in canvas units.
  float BarHeight(double minutes, double top) const;
};
