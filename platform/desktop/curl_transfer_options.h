#pragma once
// The libcurl options that every transfer of the app shares, set in one place: the URL schemes
// it may use (redirects only ever to http or https), the connect time-out, the stall rule,
// signal-free name resolution, the user agent and a large receive buffer.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>

struct CurlTransferRules {
  const char* protocols = "http,https";
  std::chrono::milliseconds connectTimeout{15000};
  int64_t lowSpeedBytesPerSecond = 1024;
  std::chrono::seconds lowSpeedTime{30};
  int32_t maxRedirects = 5;
};

inline void SetTransferOptions(CURL* easy, const CurlTransferRules& rules) {
  // Fewer, larger writes: a loopback or LAN transfer moves far more than 16 KiB per wakeup.
  constexpr long RECEIVE_BUFFER_BYTES = 512 * 1024;
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, rules.protocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(rules.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(rules.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(rules.lowSpeedBytesPerSecond));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(rules.lowSpeedTime.count()));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "rhymebox");
}
