#include "platform/links.h"

#include <algorithm>
#include <cctype>

namespace Links {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsBlankOrControl(unsigned char c) {
  return c <= 0x20 || c == 0x7f;
}

// Letters, digits, '-' and '.' (a name or an IPv4 address), or an IPv6 literal in brackets.
bool IsHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    return host.size() > 2 && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1,
                       [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
  }
  if (host.front() == '-' || host.front() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c >= 0x80;
  });
}

}  // namespace

bool IsWebUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (std::any_of(url.begin(), url.end(), [](char c) { return IsBlankOrControl(c); })) return false;
  std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (size_t colon = authority.rfind(':');
      colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    host = authority.substr(0, colon);
  }
  return IsHost(host);
}

std::string StoreId(std::string_view url) {
  static constexpr std::string_view DETAILS = "market://details?id=";
  if (!StartsWithNoCase(url, DETAILS)) return "";
  std::string_view id = url.substr(DETAILS.size());
  id = id.substr(0, id.find('&'));
  if (id.empty() || !std::isalpha(static_cast<unsigned char>(id.front()))) return "";
  bool packageName = std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_';
  });
  return packageName ? std::string(id) : "";
}

bool IsOpenable(std::string_view url) {
  return IsWebUrl(url) || !StoreId(url).empty();
}

std::string ForLog(std::string_view url) {
  if (StartsWithNoCase(url, "mailto:"))
    return "mailto: (" + std::to_string(url.size() - 7) + " characters)";
  return std::string(url);
}

}  // namespace Links
