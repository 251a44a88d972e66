#pragma once
// Pictures of the current frame, for scripts and tests. The backend that draws installs the
// taker; without one every request fails with a reason. Main thread only.

#include <functional>
#include <string>

namespace Screenshots {

// Writes a PNG of the current frame to `path`; false with `error` set when it cannot.
using Taker = std::function<bool(const std::string& path, std::string& error)>;

void SetTaker(Taker taker);
bool Take(const std::string& path, std::string& error);

}  // namespace Screenshots
