/*
 * Shows the bedtime span and lets the user move either end in steps. The popup keeps no copy of
 * the times: a move is written to Bedtime, and ShowBedtime then redraws the switch and texts from
 * what Bedtime reports. Without a Bedtime instance, moves and redraws do nothing.
 */
#include "parents/bedtime_popup.h"

#include "foundation/texts.h"

#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/bedtime.h"

void BedtimePopup::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void BedtimePopup::OnDestroy() {
  // Another popup may have taken the slot in its own Awake, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void BedtimePopup::Start() {
  ShowBedtime();
}

void BedtimePopup::Open() {
  // Refreshed before the slide, as the span may have changed since the popup was last drawn.
  ShowBedtime();
  SlidePopup::Open();
}

void BedtimePopup::MoveFrom(int32_t steps) {
  Bedtime* bedtime = Bedtime::Instance;
  if (!bedtime) return;
  // Negative steps move the start earlier; the end is passed back unchanged.
  bedtime->SetSpan(bedtime->FromMinute() + steps * Bedtime::STEP_MINUTES, bedtime->ToMinute());
  ShowBedtime();
}

void BedtimePopup::MoveTo(int32_t steps) {
  Bedtime* bedtime = Bedtime::Instance;
  if (!bedtime) return;
  bedtime->SetSpan(bedtime->FromMinute(), bedtime->ToMinute() + steps * Bedtime::STEP_MINUTES);
  ShowBedtime();
}

void BedtimePopup::ShowBedtime() {
  Bedtime* bedtime = Bedtime::Instance;
  if (!bedtime) return;
  int32_t from = bedtime->FromMinute();
  int32_t to = bedtime->ToMinute();
  if (onSwitch) onSwitch->SetIsOn(bedtime->IsOn(), false);
  if (fromText) fromText->text = Bedtime::ClockText(from);
  if (toText) toText->text = Bedtime::ClockText(to);
  if (!spanText) return;
  // Tested before the empty span, so a bedtime that is off shows the off text even when both ends
  // are equal.
  if (!bedtime->IsOn()) {
    spanText->text = Texts::Tr(OFF_TEXT);
  } else if (from == to) {
    spanText->text = Texts::Tr("The span is empty: videos play at any time");
  } else {
    spanText->text = Bedtime::SpanText(from, to);
  }
}
