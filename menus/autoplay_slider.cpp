/*
 * Saves the autoplay setting from the switch's position, after the base class handles the click.
 */
#include "menus/autoplay_slider.h"

#include "engine/ui/sprite_switch.h"
#include "foundation/user_settings.h"

void AutoplaySlider::OnClickHandle() {
  ButtonSlider::OnClickHandle();
  auto* settings = usersettings::UserSettings::Instance.Get();
  if (bg && settings) settings->SetAutoPlayVal(bg->IsOn());
}
