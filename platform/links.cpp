/*
 * Decides whether a link may be handed to another program and in what form. Translate takes the
 * scheme and sends the link down one of three branches: web links through IsWebUrl, mail links
 * through MailtoProblem, store links through StoreId and then IsWebUrl again on the page built
 * from the id. An empty result means refused, with the reason logged. The functions keep no state
 * between calls.
 */
#include "platform/links.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Links {
namespace {

// Must stay lower case, since Translate compares it with a lowered piece of the link; StoreId has
// its own copy of the same prefix.
constexpr const char* MARKET_DETAILS = "market://details?id=";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The scheme before the first ':' when it is well formed (a letter, then letters, digits,
// '+', '-', '.'), else "".
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lower(url.substr(0, colon));
}

// A space (0x20) passes here; IsWebUrl and MailtoProblem refuse it themselves.
bool HasControlCharacters(const std::string& url) {
  return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Decodes %XX escapes; a malformed escape stays as it is.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // "%41" becomes 'A' (0x41); skipping two more characters here, plus the loop's own step,
      // passes the whole escape.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Why a mailto link must not be handed over, or "" when it may.
std::string MailtoProblem(const std::string& url) {
  for (unsigned char c : url) {
    if (std::isspace(c)) return "it holds whitespace that is not encoded";
    if (c >= 0x80) return "it holds characters outside ASCII that are not encoded";
  }
  size_t query = url.find('?');
  if (query == std::string::npos) return "";
  size_t start = query + 1;
  // A trailing '&' leaves start equal to the size, which yields one empty field and then ends the
  // loop.
  while (start <= url.size()) {
    size_t end = url.find('&', start);
    if (end == std::string::npos) end = url.size();
    std::string field = url.substr(start, end - start);
    // The name is decoded and lowered before the comparison, so "%61ttach=x" and "ATTACH=x" are
    // both caught; a field without '=' is taken whole as the name.
    std::string name = Lower(PercentDecoded(field.substr(0, field.find('='))));
    if (name == "attach" || name == "attachment") return "it asks to attach a file";
    start = end + 1;
  }
  return "";
}

// `prefix` must be given in lower case, because only `text` is lowered.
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
    // The size test asks for at least one character between the brackets, so "[]" is no host.
    return host.size() > 2 && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1,
                       [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
  }
  if (host.front() == '-' || host.front() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    // Bytes from 0x80 up are accepted so that a host name written in UTF-8 passes.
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
  // Without a path, query or fragment the search gives npos; the length is then still huge and
  // substr cuts it to the end of the URL.
  std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  // A ']' after the last colon means the colon belongs to an IPv6 literal: "[::1]" has no port,
  // while "[::1]:80" has port 80.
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
  // Further parameters are dropped: "com.example.app&x=1" leaves "com.example.app". Without an '&'
  // the whole rest is the id.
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

std::string Translate(const std::string& url, const std::string& storeWebPrefix) {
  // Checked before the scheme, so it covers all the branches; the message leaves the link out, as
  // it would carry the control characters into the log.
  if (HasControlCharacters(url)) {
    Debug::LogWarning("refusing to open a link with control characters");
    return "";
  }
  std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") {
    if (IsWebUrl(url)) return url;
    Debug::LogWarning("refusing to open {}: a web link needs a host and no white space", url);
    return "";
  }
  if (scheme == "mailto") {
    std::string problem = MailtoProblem(url);
    if (!problem.empty()) {
      // Logs the problem but not the link, which may hold what the user typed.
      Debug::LogWarning("refusing to open a mail link: {}", problem);
      return "";
    }
    return url;
  }
  if (scheme == "market") {
    // StoreId would refuse such a link too; testing the prefix first gives it a log message of its
    // own.
    if (Lower(url.substr(0, std::strlen(MARKET_DETAILS))) != MARKET_DETAILS) {
      Debug::LogWarning("refusing to open the store link {}: only store pages can be opened", url);
      return "";
    }
    std::string id = StoreId(url);
    if (id.empty()) {
      Debug::LogWarning("refusing to open the store link {}: its id is not a package name", url);
      return "";
    }
    // The store's page must itself be a web link: with no store page set, an id alone would
    // be taken for a file or an option.
    std::string page = storeWebPrefix + id;
    if (!IsWebUrl(page)) {
      Debug::LogWarning("refusing to open the store link {}: no store web page is set", url);
      return "";
    }
    return page;
  }
  // Text without a well-formed scheme, such as a bare path, also ends up here, because SchemeOf
  // returned "".
  Debug::LogWarning("refusing to open {}: only http, https, market and mailto links are opened",
                    url);
  return "";
}

}  // namespace Links
