/*
 * Stores and traces the switch's position, read only after the base slider has handled the press.
 */
#include "menus/lyrics_slider.h"

#include "engine/run/trace.h"
#include "engine/ui/sprite_switch.h"
#include "foundation/user_settings.h"

void LyricsSlider::OnClickHandle() {
  ButtonSlider::OnClickHandle();
  auto* settings = usersettings::UserSettings::Instance.Get();
  if (!bg || !settings) return;
  settings->SetLyricsVal(bg->IsOn());
  Trace::Emit("lyrics_switched", {{"on", bg->IsOn()}});
}
