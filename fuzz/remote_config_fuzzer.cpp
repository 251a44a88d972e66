// The remote-config document, as the fetch caches it and the next start reads it: the cache
// is written only when it is a JSON object, and whatever it holds, every remote switch of the
// app reads to a value of its type.

#include "foundation/songs_constants.h"
#include "fuzz/fuzz_support.h"
#include "monetisation/ad_network_factory_service.h"
#include "monetisation/remote_service.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  static FakeServices fakes;
  fakes.Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::ScratchDir().string();
  std::error_code ec;
  std::filesystem::remove(JsonRemoteConfig::CachePath(dir), ec);
  std::string text = fuzz::Text(data, size);
  bool cached = JsonRemoteConfig::SaveCachedDocument(dir, text);
  fuzz::Check(cached == std::filesystem::exists(JsonRemoteConfig::CachePath(dir)),
              "the cache is written exactly when the document is taken");

  // The next start: the cache, with the same document as the --remote-config override.
  fuzz::WriteFile(fuzz::ScratchDir() / "override.json", data, size);
  JsonRemoteConfig config(dir, (fuzz::ScratchDir() / "override.json").string());
  fuzz::Check(config.Values().is_object(), "the values are an object");
  for (const auto& [key, value] : config.Values().items()) {
    (void)config.GetString(key, "");
    (void)config.GetBool(key, false);
    (void)config.GetInt(key, 0);
    (void)config.GetFloat(key, 0.0f);
  }

  PlatformServices& services = Services();
  RemoteConfig* previous = services.remoteConfig;
  services.remoteConfig = &config;
  // A fresh run of the app: the switches are read once per run.
  AppScope app;
  SongsActivity::Constants::Initialize();
  for (const std::string& list :
       {RemoteService::BANNER_NETWORKS_KEY(), RemoteService::INTERESTIAL_NETWORKS_KEY(),
        RemoteService::REWARD_NETWORKS_KEY()}) {
    (void)tsr::ads::AdNetworkFactoryService::SplitNetworks(list);
  }
  (void)RemoteService::CHILD_AD_ALLOWED();
  services.remoteConfig = previous;
  return 0;
}
