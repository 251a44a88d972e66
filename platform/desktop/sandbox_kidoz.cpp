/*
 * Keeps a single interstitial slot that goes from loading to ready to shown, and reports each step
 * through events. The timers and the ad screen capture `this`, so the object must outlive them.
 */
#include "platform/desktop/sandbox_kidoz.h"

#include "engine/core/log.h"
#include "platform/desktop/sandbox_ad_screen.h"

void SandboxKidoz::Initialize(const std::string& publisherId, const std::string& securityToken) {
  initialized = !publisherId.empty() && !securityToken.empty();
  Debug::Log("sandbox kidoz initialised for publisher {}{}", publisherId,
             initialized ? "" : " (missing credentials)");
}

void SandboxKidoz::LoadInterstitial(bool autoShow) {
  if (loading) return;
  if (!initialized) {
    // Sent through a timer, so the failure arrives after this call has returned, as with a real
    // load.
    context.After(0.3, [this] { onInterstitialLoadFailed.Invoke("Not initialised"); });
    return;
  }
  loading = true;
  context.Load("kidoz", [this, autoShow](bool ok, const std::string& message) {
    // State is settled before the events, so a handler can show the ad or start another load.
    loading = false;
    ready = ok;
    if (!ok) {
      onInterstitialLoadFailed.Invoke(message);
      return;
    }
    onInterstitialReady.Invoke("ready");
    if (autoShow) ShowInterstitial();
  });
}

void SandboxKidoz::ShowInterstitial() {
  if (!ready) {
    Debug::LogWarning("sandbox kidoz: show without a loaded interstitial");
    return;
  }
  // One load pays for one show.
  ready = false;
  SandboxAdScreen::Show("kidoz", "Interstitial", {},
                        [this] { onInterstitialClosed.Invoke("closed"); });
}
