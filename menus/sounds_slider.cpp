/*
 * Stores the sounds as on only when the switch's value is exactly 1, read after the base has
 * handled the press.
 */
#include "menus/sounds_slider.h"

#include "engine/ui/sprite_switch.h"
#include "foundation/user_settings.h"

void SoundsSlider::OnClickHandle() {
  ButtonSlider::OnClickHandle();
  auto* settings = usersettings::UserSettings::Instance.Get();
  if (bg && settings) settings->SetSoundsVal(bg->value() == 1.0f);
}
