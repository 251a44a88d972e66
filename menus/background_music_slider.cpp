/*
 * Saves the music setting from the switch's position, once the base class has handled the click.
 */
#include "menus/background_music_slider.h"

#include "engine/ui/sprite_switch.h"
#include "foundation/user_settings.h"

void BackgroundMusicSlider::OnClickHandle() {
  ButtonSlider::OnClickHandle();
  auto* settings = usersettings::UserSettings::Instance.Get();
  if (bg && settings) settings->SetBGMusicVal(bg->IsOn());
}
