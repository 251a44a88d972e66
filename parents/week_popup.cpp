/*
 * Converts the week's seconds from WatchLimit to minutes and hands them to the chart, the total
 * line and a trace event. Open refreshes before sliding in, so the popup appears with current
 * numbers.
 */
#include "parents/week_popup.h"

#include "foundation/texts.h"

#include "engine/run/trace.h"
#include "engine/ui/text.h"
#include "foundation/watch_limit.h"
#include "parents/week_chart.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

void WeekPopup::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void WeekPopup::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WeekPopup::Open() {
  Refresh();
  SlidePopup::Open();
}

void WeekPopup::Refresh() {
  WatchLimit* limit = WatchLimit::Instance;
  // Without a WatchLimit the chart and the total keep what they showed before.
  if (!limit) return;
  std::array<double, WeekChart::DAYS> minutes{};
  auto seconds = limit->WeekSeconds();
  // The length of a minute comes from WatchLimit, so the chart counts in the same minutes as the
  // limit.
  double minute = limit->MinuteSeconds();
  double total = 0.0;
  for (size_t i = 0; i < minutes.size(); ++i) {
    minutes[i] = seconds[i] / minute;
    total += minutes[i];
  }
  int weekday = WatchLimit::WeekdayOf(limit->WeekLastDay());
  if (chart) chart->Show(minutes, weekday, limit->LimitMinutes());
  // The sum is rounded once, not day by day: two days of 1.4 minutes are labelled 1 each, but the
  // total says 3.
  long whole = std::lround(total);
  if (totalText) {
    totalText->text =
        Texts::Format(Texts::Tr(whole == 1 ? "{0} minute of videos in the last seven days"
                                           : "{0} minutes of videos in the last seven days"),
                      {std::to_string(whole)});
  }
  nlohmann::json days = nlohmann::json::array();
  for (double value : minutes) days.push_back(std::lround(value));
  Trace::EmitJson("week_shown", {{"minutes", days}, {"limit_min", limit->LimitMinutes()}});
}
