/*
 * Starts web requests and file downloads, and cuts the running ones when the network is switched
 * off. A refused call still returns an object, which carries the failure, so callers need no
 * separate null case. Started transfers are tracked through weak pointers in requests_ and
 * downloads_, which do not keep them alive; SetOnline reaches them through these lists.
 */
#include "platform/web/web_client.h"

#include "engine/core/log.h"
#include "platform/web/web_fetch_request.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

bool IsHttp(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

template <typename T>
void Forget(std::vector<std::weak_ptr<T>>& held) {
  // Drops entries whose owner has let go or whose transfer is done, so the list does not grow with
  // every call.
  std::erase_if(held, [](const auto& weak) {
    auto running = weak.lock();
    return running == nullptr || running->IsDone();
  });
}

}  // namespace

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
  return GetAtMost(url, std::numeric_limits<size_t>::max());
}

std::shared_ptr<WebRequest> WebClient::GetAtMost(const std::string& url, size_t maxBytes) {
  if (!IsHttp(url)) {
    return std::make_shared<WebFetchRequest>(url, "Unsupported protocol: only http and https");
  }
  if (!online_) {
    return std::make_shared<WebFetchRequest>(url, "Cannot connect to host: the network is off");
  }
  auto request = std::make_shared<WebFetchRequest>(url, maxBytes);
  Forget(requests_);
  requests_.push_back(request);
  return request;
}

std::shared_ptr<FileDownload> WebClient::Download(const std::string& url,
                                                  FileDownloadTarget target) {
  auto download = std::make_shared<WebFileDownload>(url, std::move(target), limits_);
  if (!IsHttp(url)) {
    Debug::LogWarning("web: refused to download {}: not an http or https URL", url);
    // Cut without Start or an entry in downloads_: the object just brings the reason back to the
    // caller.
    download->Cut(DownloadFailure::Refused, "refused: not an http or https URL");
    return download;
  }
  if (!online_) {
    download->Cut(DownloadFailure::Network, "cannot connect to host: the network is off");
    return download;
  }
  Forget(downloads_);
  downloads_.push_back(download);
  download->Start();
  return download;
}

void WebClient::SetOnline(bool online) {
  if (online_ == online) return;
  online_ = online;
  Debug::Log("web: network {}", online ? "on" : "off");
  // Going online restarts nothing; transfers cut earlier have to be requested again.
  if (online) return;
  for (const auto& held : requests_) {
    if (auto request = held.lock()) request->Cut("Connection lost: the network is off");
  }
  for (const auto& held : downloads_) {
    if (auto download = held.lock())
      download->Cut(DownloadFailure::Network, "connection lost: the network is off");
  }
  requests_.clear();
  downloads_.clear();
}
