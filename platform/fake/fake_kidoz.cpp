/*
 * Loads and shows are recorded, and the scripted outcome comes back later through the queue as a
 * Fire* call. `ready` is updated before listeners run, so they see the new state.
 */
#include "platform/fake/fake_kidoz.h"

void FakeKidoz::LoadInterstitial(bool autoShow) {
  loads.push_back(autoShow);
  if (outcomes.interstitial == FakeLoadOutcome::Loaded) {
    lifetime.Post([this] { FireReady(); });
  } else if (outcomes.interstitial == FakeLoadOutcome::Failed) {
    // Copied now, so a later change to the script does not alter this load's message.
    std::string text = outcomes.failureMessage;
    lifetime.Post([this, text] { FireLoadFailed(text); });
  }
}

void FakeKidoz::ShowInterstitial() {
  ++showCount;
  ready = false;
  if (outcomes.closeOnShow) lifetime.Post([this] { FireClosed(); });
}

void FakeKidoz::FireReady() {
  ready = true;
  onInterstitialReady.Invoke("ready");
}

void FakeKidoz::FireClosed() {
  onInterstitialClosed.Invoke("closed");
}

void FakeKidoz::FireLoadFailed(const std::string& text) {
  ready = false;
  onInterstitialLoadFailed.Invoke(text);
}
