/*
 * Puts the address of each member fake into the shared PlatformServices slots and takes it out
 * again on destruction. The slots don't own the fakes, so this object must outlive all use made
 * through them.
 */
#include "platform/fake/fake_services.h"

#include "platform/platform.h"

FakeServices::~FakeServices() {
  // Clears what points at these fakes; a service a test installed by hand is its own business.
  PlatformServices& services = Services();
  // Compares raw addresses: after a second FakeServices has been installed, destroying the first
  // leaves the second's pointers in place. Runs in the destructor body, while the members still
  // exist.
  auto clear = [](auto*& slot, const void* ours) {
    if (slot == ours) slot = nullptr;
  };
  clear(services.prefs, &prefs);
  clear(services.remoteConfig, &remoteConfig);
  clear(services.videoPlayer, &videoPlayer);
  clear(services.urlOpener, &urlOpener);
  clear(services.permissions, &permissions);
  clear(services.host, &host);
  clear(services.mobileAds, &mobileAds);
  clear(services.superAwesome, &superAwesome);
  clear(services.kidoz, &kidoz);
  clear(services.push, &push);
  clear(services.analytics, &analytics);
  clear(services.review, &review);
  clear(services.files, &files);
}

void FakeServices::Install() {
  PlatformServices& services = Services();
  services.prefs = &prefs;
  services.remoteConfig = &remoteConfig;
  services.videoPlayer = &videoPlayer;
  services.urlOpener = &urlOpener;
  services.permissions = &permissions;
  services.host = &host;
  services.mobileAds = &mobileAds;
  services.superAwesome = &superAwesome;
  services.kidoz = &kidoz;
  services.push = &push;
  services.analytics = &analytics;
  services.review = &review;
  services.files = &files;
}
