/*
 * Builds four popups for parents: rhymes, trip downloads, bedtime and the week chart. Each builder
 * creates a headed popup, finds its panel, lays out the controls and stores references to the
 * changing texts and images on the popup component or its chart. Those texts are created empty
 * here. Button taps run the other way, through weak references to the popup or, in the trip popup,
 * through static Instance pointers that are checked at each tap.
 */
#include "scenes/popup_prefabs.h"

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_switch.h"
#include "library/download_all.h"
#include "parents/bedtime_popup.h"
#include "parents/bedtime_slider.h"
#include "parents/rhymes_popup.h"
#include "parents/trip_popup.h"
#include "parents/week_chart.h"
#include "parents/week_popup.h"
#include "scenes/popup_builders.h"
#include "scenes/settings_switch.h"

#include <functional>
#include <string>

using namespace PopupBuilders;

namespace {

const Color CHART_LINE{0.24f, 0.16f, 0.36f, 0.35f};
const Color LIMIT_LINE{0.85f, 0.15f, 0.25f, 1.0f};

// A time with the buttons that move it a step earlier and later.
Text* BuildTimeStepper(GameObject* panel, const std::string& name, const std::string& label,
                       float x, float y, std::function<void(int32_t)> move) {
  // Lays everything out around x and y: the buttons are centred 210 units either side of the time
  // and the label 110 above it. At x = -330 that gives -540 for earlier and -120 for later, so two
  // steppers fit side by side at -330 and 330.
  AddText(Placed(panel, name + "Label", {x, y + 110.0f}, {500.0f, 70.0f}), label, 44,
          TextAnchor::MiddleCenter)
      ->bold = true;
  Text* time = AddText(Placed(panel, name + "Time", {x, y}, {260.0f, 120.0f}), "", 80,
                       TextAnchor::MiddleCenter);
  time->bold = true;
  // The callback receives a signed count of steps, -1 or 1; the length of a step is left to it.
  AddLabelledButton(panel, name + "Earlier", "\u2212", {x - 210.0f, y}, {120.0f, 120.0f})
      ->onClick.AddListener([move] { move(-1); });
  AddLabelledButton(panel, name + "Later", "+", {x + 210.0f, y}, {120.0f, 120.0f})
      ->onClick.AddListener([move] { move(1); });
  return time;
}

void BuildBedtimePopup(GameObject* parent) {
  auto* popup = BuildHeadedPopup<BedtimePopup>(parent, "BedtimePopup", BedtimePopup::HEADLINE,
                                               {1400.0f, 860.0f});
  // Found by name, so this must match the name the popup frame gives its panel.
  GameObject* panel = popup->gameObject()->Find("Panel");
  popup->onSwitch =
      BuildSettingsSwitch<BedtimeSlider>(panel, "BedtimeSwitch", "No videos at bedtime", 200.0f);
  // The callbacks hold the popup weakly, so a tap that outlives it is ignored.
  WeakRef<BedtimePopup> self(popup);
  popup->fromText =
      BuildTimeStepper(panel, "BedtimeFrom", "From", -330.0f, -40.0f, [self](int32_t steps) {
        if (BedtimePopup* p = self.Get()) p->MoveFrom(steps);
      });
  popup->toText = BuildTimeStepper(panel, "BedtimeTo", "To", 330.0f, -40.0f, [self](int32_t steps) {
    if (BedtimePopup* p = self.Get()) p->MoveTo(steps);
  });
  popup->spanText = AddText(Placed(panel, "BedtimeSpanText", {0.0f, -250.0f}, {1200.0f, 70.0f}), "",
                            42, TextAnchor::MiddleCenter);
}

void BuildWeekPopup(GameObject* parent) {
  auto* popup =
      BuildHeadedPopup<WeekPopup>(parent, "WeekPopup", WeekPopup::HEADLINE, {1500.0f, 960.0f});
  GameObject* panel = popup->gameObject()->Find("Panel");
  // Left of the middle: the limit's label sits beside the line's right end.
  GameObject* area = Placed(panel, "WeekChart", {-50.0f, -20.0f}, {1160.0f, 460.0f});
  auto* chart = area->AddComponent<WeekChart>();
  // The plot takes 400 of the area's 460 units, leaving 60 above a full-height bar.
  chart->plotHeight = 400.0f;
  GameObject* base = area->CreateChild("Baseline");
  base->transform.anchorMin = {0.0f, 0.0f};
  base->transform.anchorMax = {1.0f, 0.0f};
  base->transform.sizeDelta = {0.0f, 4.0f};
  AddImage(base, "", CHART_LINE, false);
  for (int i = 0; i < WeekChart::DAYS; ++i) {
    // Centres each bar in an equal share of the width, as a fraction for the anchor. If DAYS is 7,
    // bar 0 sits at 0.5 / 7 = 0.071 and bar 6 at 0.929.
    float x = (static_cast<float>(i) + 0.5f) / WeekChart::DAYS;
    WeekChart::Day day;
    std::string n = std::to_string(i);
    GameObject* bar = Placed(area, "Bar" + n, {0.0f, 0.0f}, {110.0f, 0.0f}, {x, 0.0f});
    // Zero height with the pivot at the bottom: the bar grows upwards from the baseline once a
    // height is set.
    bar->transform.pivot = {0.5f, 0.0f};
    day.bar = AddImage(bar, "", chart->barColor, false);
    day.minutes = AddText(Placed(area, "Minutes" + n, {0.0f, 28.0f}, {170.0f, 50.0f}, {x, 0.0f}),
                          "", 34, TextAnchor::MiddleCenter);
    day.name = AddText(Placed(area, "Day" + n, {0.0f, -40.0f}, {170.0f, 60.0f}, {x, 0.0f}), "", 40,
                       TextAnchor::MiddleCenter);
    day.name->bold = true;
    // Added in loop order, so the index in days is the bar's place from the left.
    chart->days.push_back(day);
  }
  GameObject* line = area->CreateChild("LimitLine");
  line->transform.anchorMin = {0.0f, 0.0f};
  line->transform.anchorMax = {1.0f, 0.0f};
  // With the anchors at both ends, the width here is added to the area's: 1160 + 40 = 1200, so the
  // line reaches past the outer bars.
  line->transform.sizeDelta = {40.0f, 6.0f};
  chart->limitLine = AddImage(line, "", LIMIT_LINE, false);
  // Beside the line's right end, outside the bars.
  chart->limitText =
      AddText(Placed(area, "LimitText", {30.0f, 0.0f}, {130.0f, 90.0f}, {1.0f, 0.0f}), "", 30,
              TextAnchor::MiddleLeft, LIMIT_LINE);
  chart->limitText->bold = true;
  // Pivoting on the left edge makes the 30 unit offset the start of the text, not its middle: it
  // runs from 30 to 160 units past the area's right end.
  chart->limitText->gameObject()->transform.pivot = {0.0f, 0.5f};
  popup->chart = chart;
  popup->totalText = AddText(Placed(panel, "WeekTotalText", {0.0f, -380.0f}, {1300.0f, 70.0f}), "",
                             42, TextAnchor::MiddleCenter);
}

void BuildRhymesPopup(GameObject* parent) {
  auto* popup = BuildHeadedPopup<RhymesPopup>(parent, "RhymesPopup", RhymesPopup::HEADLINE,
                                              {1560.0f, 1040.0f});
  GameObject* panel = popup->gameObject()->Find("Panel");
  WeakRef<RhymesPopup> self(popup);
  constexpr float ROW_HEIGHT = 124.0f;
  for (int i = 0; i < RhymesPopup::ROWS; ++i) {
    std::string n = std::to_string(i);
    // Rows step down from 325: 325, 201, 77 and so on. Each is 8 units shorter than the step,
    // which leaves a gap between them.
    float y = 325.0f - static_cast<float>(i) * ROW_HEIGHT;
    RhymesPopup::Row row;
    row.root = Placed(panel, "RhymeRow" + n, {0.0f, y}, {1400.0f, ROW_HEIGHT - 8.0f});
    // The columns sit close: the title ends at -80 and the status starts at -75, so widening one
    // means moving its neighbours.
    row.picture = AddImage(Placed(row.root, "Picture", {-610.0f, 0.0f}, {150.0f, 112.0f}), "");
    row.picture->raycastTarget = false;
    row.title = AddText(Placed(row.root, "Title", {-300.0f, 0.0f}, {440.0f, 100.0f}), "", 44,
                        TextAnchor::MiddleLeft);
    row.status = AddText(Placed(row.root, "Status", {95.0f, 0.0f}, {340.0f, 100.0f}), "", 32,
                         TextAnchor::MiddleCenter);
    GameObject* toggle = Placed(row.root, "RhymeSwitch" + n, {370.0f, 0.0f}, {200.0f, 108.0f});
    Image* picture = AddImage(toggle, "switch.on");
    row.shown = toggle->AddComponent<SpriteSwitch>();
    row.shown->background = picture;
    row.shown->onSprite = Assets::Sprite("switch.on");
    row.shown->offSprite = Assets::Sprite("switch.off");
    auto* slider = toggle->AddComponent<RhymeSwitch>();
    slider->bg = row.shown;
    // The switch and the remove button both name their row by this index, so it must equal the
    // row's position in rows.
    slider->row = i;
    Button* remove = AddLabelledButton(row.root, "RhymeRemove" + n, "Remove", {600.0f, 0.0f},
                                       {240.0f, 96.0f}, "button.background_alt");
    remove->onClick.AddListener([self, i] {
      if (RhymesPopup* p = self.Get()) p->AskRemove(i);
    });
    row.remove = remove->gameObject();
    popup->rows.push_back(row);
  }
  popup->pageText = AddText(Placed(panel, "RhymesPage", {0.0f, -430.0f}, {500.0f, 70.0f}), "", 40,
                            TextAnchor::MiddleCenter);
  Button* previous =
      AddLabelledButton(panel, "RhymesPrevious", "\u25c0", {-360.0f, -430.0f}, {140.0f, 100.0f});
  previous->onClick.AddListener([self] {
    if (RhymesPopup* p = self.Get()) p->Flip(-1);
  });
  popup->previousPage = previous->gameObject();
  Button* next =
      AddLabelledButton(panel, "RhymesNext", "\u25b6", {360.0f, -430.0f}, {140.0f, 100.0f});
  next->onClick.AddListener([self] {
    if (RhymesPopup* p = self.Get()) p->Flip(1);
  });
  popup->nextPage = next->gameObject();
}

void BuildTripPopup(GameObject* parent) {
  auto* popup =
      BuildHeadedPopup<TripPopup>(parent, "TripPopup", TripPopup::HEADLINE, {1400.0f, 860.0f});
  // Lives on the popup's own object; the buttons below reach it through DownloadAll::Instance.
  popup->gameObject()->AddComponent<DownloadAll>();
  GameObject* panel = popup->gameObject()->Find("Panel");
  popup->missingText = AddText(Placed(panel, "TripMissing", {0.0f, 220.0f}, {1200.0f, 80.0f}), "",
                               46, TextAnchor::MiddleCenter);
  popup->missingText->bold = true;
  popup->progressText = AddText(Placed(panel, "TripProgress", {0.0f, 110.0f}, {1240.0f, 80.0f}), "",
                                40, TextAnchor::MiddleCenter);
  GameObject* track = Placed(panel, "TripBar", {0.0f, 20.0f}, {1000.0f, 44.0f});
  AddImage(track, "", {0.24f, 0.16f, 0.36f, 0.15f}, false);
  GameObject* fill = Stretched(track, "Fill");
  popup->bar = AddImage(fill, "", {0.24f, 0.72f, 0.42f, 1.0f}, false);
  // Filled from the left, so fillAmount alone moves the bar and the track stays as it is.
  popup->bar->type = Image::Type::Filled;
  popup->bar->fillMethod = Image::FillMethod::Horizontal;
  popup->bar->fillOrigin = Image::Left;
  popup->freeText = AddText(Placed(panel, "TripFree", {0.0f, -80.0f}, {1200.0f, 70.0f}), "", 38,
                            TextAnchor::MiddleCenter);
  Button* all = AddLabelledButton(panel, "DownloadAllButton", "Download all", {0.0f, -240.0f},
                                  {520.0f, 120.0f});
  all->onClick.AddListener([] {
    // Starts the download before refreshing, so the popup redraws from the new state.
    if (DownloadAll::Instance) DownloadAll::Instance->Begin();
    if (TripPopup::Instance) TripPopup::Instance->Refresh();
  });
  popup->downloadButton = all->gameObject();
  Button* stop = AddLabelledButton(panel, "StopDownloadsButton", "Stop", {0.0f, -240.0f},
                                   {520.0f, 120.0f}, "button.background_alt");
  stop->onClick.AddListener([] {
    if (DownloadAll::Instance) DownloadAll::Instance->Stop();
    if (TripPopup::Instance) TripPopup::Instance->Refresh();
  });
  popup->stopButton = stop->gameObject();
  // Shares its place and size with the download button, so only one of the two should be active;
  // the download button shows first.
  stop->gameObject()->SetActive(false);
}

}  // namespace

void BuildParentsCorner(GameObject* popups) {
  BuildRhymesPopup(popups);
  BuildTripPopup(popups);
  BuildBedtimePopup(popups);
  BuildWeekPopup(popups);
}
