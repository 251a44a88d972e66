/*
 * A click goes to the base switch first, then the resulting position is stored and the popup
 * redrawn.
 */
#include "parents/bedtime_slider.h"

#include "engine/ui/sprite_switch.h"
#include "foundation/bedtime.h"
#include "parents/bedtime_popup.h"

void BedtimeSlider::OnClickHandle() {
  ButtonSlider::OnClickHandle();
  if (bg && Bedtime::Instance) Bedtime::Instance->SetOn(bg->IsOn());
  if (BedtimePopup::Instance) BedtimePopup::Instance->ShowBedtime();
}
