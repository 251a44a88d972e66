#pragma once
// The week at a glance: a bar chart of the minutes of video watched on each of the last seven
// days (today last), with the daily limit's line, and the week's total. Opened from the
// settings popup, so it is behind the parental gate too. Created with the persistent canvas;
// the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

class Text;
class WeekChart;

class WeekPopup : public SlidePopup {
 public:
  static inline AppInstance<WeekPopup> Instance;

  WeekChart* chart = nullptr;
  Text* totalText = nullptr;

  // Opens as every popup, with the chart brought up to date.
  void Open() override;
  // Reads the week's counts and the limit and draws them.
  void Refresh();

  static inline const std::string HEADLINE = "This week";

 protected:
  void Awake() override;
  void OnDestroy() override;
};
