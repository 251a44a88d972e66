#pragma once
// One fake of every outside service. Install() points Services() at them; the destructor
// clears Services() again, so no test leaves a dangling service behind.

#include "platform/fake/fake_analytics.h"
#include "platform/fake/fake_file_service.h"
#include "platform/fake/fake_host.h"
#include "platform/fake/fake_kidoz.h"
#include "platform/fake/fake_mobile_ads.h"
#include "platform/fake/fake_permissions.h"
#include "platform/fake/fake_prefs.h"
#include "platform/fake/fake_push.h"
#include "platform/fake/fake_remote_config.h"
#include "platform/fake/fake_review.h"
#include "platform/fake/fake_superawesome.h"
#include "platform/fake/fake_url_opener.h"
#include "platform/fake/fake_video_player.h"

struct FakeServices {
  FakeServices() = default;
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;
  ~FakeServices();

  void Install();

  FakePrefs prefs;
  FakeRemoteConfig remoteConfig;
  FakeVideoPlayer videoPlayer;
  FakeUrlOpener urlOpener;
  FakePermissions permissions;
  FakeHost host;
  FakeMobileAds mobileAds;
  FakeSuperAwesome superAwesome;
  FakeKidoz kidoz;
  FakePush push;
  FakeAnalytics analytics;
  FakeReview review;
  FakeFileService files;
};
