/*
 * Checks catalogue links and derives cache file names from them. Both link checks reject spaces
 * and control bytes before asking the platform's link rules, and a file name depends on the URL
 * text alone, so the same link finds its cached picture in a later run.
 */
#include "promotion/catalogue_links.h"

#include "platform/links.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace CatalogueLinks {

namespace {

bool HasNoControlOrSpace(const std::string& url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, pass; as negative chars they would
    // count as control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// 64-bit FNV-1a.
uint64_t Hash(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The extension of the URL's last path segment (before any query or fragment), lower case.
std::string Extension(const std::string& url) {
  // The query goes first, so a slash or dot inside it is not taken for the path's:
  // "a/b.PNG?x=c/d.e" gives ".png".
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::string last = path.substr(path.find_last_of('/') + 1);
  auto dot = last.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = last.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

bool IsOpenableStoreLink(const std::string& url) {
  return HasNoControlOrSpace(url) && Links::IsOpenable(url);
}

bool IsFetchablePictureLink(const std::string& url) {
  return HasNoControlOrSpace(url) && Links::IsWebUrl(url);
}

std::string CacheFileName(const std::string& url) {
  static const char* const DIGITS = "0123456789abcdef";
  uint64_t hash = Hash(url);
  std::string name(16, '0');
  // Fills from the right, lowest four bits first, so leading zeros stay: 0x2f gives fourteen
  // zeros, then "2f".
  for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<size_t>(i)] = DIGITS[hash & 0xf];
  std::string extension = Extension(url);
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") name += extension;
  return name;
}

}  // namespace CatalogueLinks
