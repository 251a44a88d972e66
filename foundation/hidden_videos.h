#pragma once
// The videos a parent has hidden: gone from the row, the playlist (so from autoplay, next,
// previous and random) and the automatic download, their files kept. Kept by base name in
// the preferences store, so a change of the catalogue keeps the choices of the videos that
// stay in it. Main thread only.

#include <set>
#include <string>
#include <vector>

namespace HiddenVideos {

// A JSON list of base names.
inline const std::string KEY = "hidden_videos";

// The hidden videos' base names.
std::set<std::string> Names();
// Hides or shows one video; the stored list keeps only names of `catalogue` (the base names
// of the current catalogue), so videos that left it are forgotten.
void SetHidden(const std::string& base, bool hidden, const std::vector<std::string>& catalogue);

}  // namespace HiddenVideos
