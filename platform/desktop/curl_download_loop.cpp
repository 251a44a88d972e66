#include "platform/desktop/curl_download_loop.h"

#include "engine/core/log.h"
#include "platform/desktop/curl_file_download.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

// How long the thread sleeps in curl_multi_poll when nothing happens (libcurl's own timers
// shorten it); Add and Wake end the sleep at once.
constexpr int IDLE_POLL_MS = 1000;

}  // namespace

CurlDownloadLoop::~CurlDownloadLoop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
  }
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

bool CurlDownloadLoop::Add(CurlFileDownload* download) {
  {
    std::lock_guard lock(mutex_);
    if (multi_ == nullptr) {
      multi_ = curl_multi_init();
      if (multi_ == nullptr) return false;
      thread_ = std::thread([this] { Run(); });
    }
    arriving_.push_back(download);
  }
  curl_multi_wakeup(multi_);
  return true;
}

void CurlDownloadLoop::Wake() {
  std::lock_guard lock(mutex_);
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

void CurlDownloadLoop::Run() {
  // The downloads whose transfer is in the multi handle.
  std::vector<CurlFileDownload*> running;
  for (;;) {
    std::vector<CurlFileDownload*> arrived;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      arrived.swap(arriving_);
    }
    for (CurlFileDownload* download : arrived) {
      if (download->Begin(multi_)) running.push_back(download);
    }
    // Stopped ones first: once Drop has settled one, it may be gone.
    for (size_t i = 0; i < running.size();) {
      CurlFileDownload* download = running[i];
      if (!download->Stopping()) {
        ++i;
        continue;
      }
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      download->Drop(multi_);
    }
    int stillRunning = 0;
    CURLMcode code = curl_multi_perform(multi_, &stillRunning);
    if (code != CURLM_OK)
      Debug::LogWarning("web: curl_multi_perform: {}", curl_multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CurlFileDownload* download = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE,
                        reinterpret_cast<char**>(&download));
      auto it = std::find(running.begin(), running.end(), download);
      if (download == nullptr || it == running.end()) continue;
      running.erase(it);
      // Ended takes the transfer out of the multi handle, which invalidates `message`.
      if (download->Ended(multi_, message->data.result)) running.push_back(download);
    }
    curl_multi_poll(multi_, nullptr, 0, IDLE_POLL_MS, nullptr);
  }
  // Every download has settled before the loop goes; none is left to drop.
  for (CurlFileDownload* download : running) download->Drop(multi_);
}
