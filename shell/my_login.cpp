#include "shell/my_login.h"

#include "engine/run/trace.h"
#include "foundation/local_storage.h"
#include "foundation/songs_constants.h"
#include "monetisation/ad_ids.h"
#include "platform/host.h"
#include "platform/platform.h"

void MyLogin::Awake() {
  Host& host = *Services().host;
  host.SetLoggerEnabled(false);
  // The days count recognises the first launch by the counter raised just before it.
  LocalStorage::UpdateSessionCount();
  LocalStorage::UpdateDaysSinceInstalled();
  host.SetSleepTimeout(-1);
  host.SetTargetFrameRate(60);
  SongsActivity::Constants::Initialize();
  AdIds::Initialize();
  Trace::Emit("session", {{"count", LocalStorage::GetSessionCount()},
                          {"days_since_install", LocalStorage::GetDaysSinceInstalled()}});
}
