#pragma once
// What a parent reads when the app has no content server to download videos from (the
// package's placeholder host): shown once the main screen is up, and again on a tap on a video
// that is not on the device, in place of a download that could only fail. Main thread only.

#include "engine/core/object.h"

#include <string>

namespace ContentHostNotice {

// {0} the command-line option, {1} the setting as the file holds it, {2} the file.
inline constexpr const char* PATTERN =
    "No videos can be downloaded yet: no content server is set. A parent can set one by "
    "starting rhymebox with {0} or by writing {1} into {2}.";

// The text in the current language, naming the user's settings file when it is known.
std::string Text();
// Shows it in an information box with one "OK" button.
void Show();

}  // namespace ContentHostNotice

// On the main screen: tells at the first start of the main scene in a run (not again after a
// reload) when there is no content host.
class ContentHostCheck : public Component {
 protected:
  void Start() override;
};
