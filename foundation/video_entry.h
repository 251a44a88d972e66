#pragma once
// One video of the catalogue as the content list gives it.

#include <cstdint>
#include <string>

struct VideoEntry {
  // Names the video's folder and file, and the button's object.
  std::string base;
  std::string title;
  // File name below assets/thumbnails/.
  std::string thumbnail;
  // Relative to the CDN prefix.
  std::string path;
  // A file name in the video's folder on the CDN ("lyrics"); empty when it has none.
  std::string lyrics{};
  // Bytes of the video file; -1 when the list does not say (older lists).
  int64_t size = -1;
  // SHA-256 of the video file as 64 lower-case hex digits; "" when the list does not say.
  std::string sha256{};
};
