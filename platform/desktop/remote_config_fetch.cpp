/*
 * Runs one download at a time and hands its result to the cache writer. Start stores the data dir
 * and the cap that Poll needs later, and Poll does nothing until the request is done.
 */
#include "platform/desktop/remote_config_fetch.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/web.h"

void RemoteConfigFetch::Start(Web& web, const std::string& url, const std::string& dataDir,
                              size_t maxBytes) {
  if (url.empty() || request_ != nullptr) return;
  dataDir_ = dataDir;
  maxBytes_ = maxBytes;
  request_ = web.GetAtMost(url, maxBytes);
  Debug::Log("remote config: fetching {}", url);
}

void RemoteConfigFetch::Poll() {
  if (request_ == nullptr || !request_->IsDone()) return;
  // Moved out first, so IsRunning turns false and each result is handled once, while the local
  // pointer keeps the request alive for the uses below.
  auto request = std::move(request_);
  if (!request->Error().empty()) {
    // A prefix test: the error text is the only sign here that the size cap ended the transfer.
    if (request->Error().rfind("Larger than", 0) == 0) {
      Debug::LogWarning(
          "remote config: the document at {} is larger than {} bytes; refused, the "
          "last good cache is kept",
          request->Url(), maxBytes_);
    } else {
      Debug::Log("remote config: fetch of {} failed: {}", request->Url(), request->Error());
    }
    Trace::Emit("remote_config_fetched", {{"ok", false}, {"reason", request->Error()}});
    return;
  }
  bool saved = JsonRemoteConfig::SaveCachedDocument(dataDir_, request->Text(), maxBytes_);
  Trace::Emit("remote_config_fetched", {{"ok", saved}});
}
