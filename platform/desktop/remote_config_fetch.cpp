#include "platform/desktop/remote_config_fetch.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/web.h"

void RemoteConfigFetch::Start(Web& web, const std::string& url, const std::string& dataDir) {
  if (url.empty() || request_ != nullptr) return;
  dataDir_ = dataDir;
  request_ = web.Get(url);
  Debug::Log("remote config: fetching {}", url);
}

void RemoteConfigFetch::Poll() {
  if (request_ == nullptr || !request_->IsDone()) return;
  auto request = std::move(request_);
  if (!request->Error().empty()) {
    Debug::Log("remote config: fetch of {} failed: {}", request->Url(), request->Error());
    Trace::Emit("remote_config_fetched", {{"ok", false}, {"reason", request->Error()}});
    return;
  }
  bool saved = JsonRemoteConfig::SaveCachedDocument(dataDir_, request->Text());
  Trace::Emit("remote_config_fetched", {{"ok", saved}});
}
