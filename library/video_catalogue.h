#pragma once
// The video catalogue of the main screen, read from the content list assets/videos.json:
// each video's base name, Hindi title, thumbnail picture, path on the content CDN, when it
// has one, the name of its lyrics file (WebVTT) beside the video on the CDN and, when the list
// gives them, the video file's size and SHA-256 that a download must match.

#include "foundation/video_entry.h"

#include <string>
#include <vector>

namespace VideoCatalogue {

// Reads the list. False with the reason in `error` when the file is unreadable or malformed;
// an entry without a base name or path, whose base name is not a safe file name, or whose
// "size" or "sha256" is malformed (not a whole number of bytes, not 64 hex digits), is skipped
// with a warning. A lyrics name that is not a safe file name is dropped with a warning; the
// video stays.
bool Load(const std::string& file, std::vector<VideoEntry>& entries, std::string& error);

// Whether `base` can name a folder and a file below the video folder: not empty, no leading
// dot (which also rules out "." and ".."), no '/', '\\', NUL or other control character.
bool IsSafeName(const std::string& base);

}  // namespace VideoCatalogue
