#pragma once
// What the app does with the links of a downloaded catalogue: which it opens, which it
// fetches, and under which file name a fetched picture is cached. Plain functions of the URL.

#include <string>

namespace CatalogueLinks {

// A store link a child's tap may open: "market://", "http://" or "https://" (any case), and
// nothing that could carry a second command (no control characters or spaces).
bool IsOpenableStoreLink(const std::string& url);
// A picture link the loader fetches: "http://" or "https://" only, never a local file.
bool IsFetchablePictureLink(const std::string& url);
// The cache file name of a picture: 16 hex digits of a hash of the whole URL, followed by the
// URL's picture extension (".png", ".jpg" or ".jpeg", lower case) when it has one. Never empty,
// never "." or "..", never a separator, and never the cached catalogue's name.
std::string CacheFileName(const std::string& url);

}  // namespace CatalogueLinks
