#pragma once
// Object templates and text resources by resource path ("InternalAd", "InternalAd/PromoData").
// The app registers them at start-up; code that loads one needs only the path, not the code
// that builds it. Instantiate() makes a copy of a template. Main thread only.

#include <optional>
#include <string>

#include "engine/core/scene.h"

namespace Resources {

// Makes `prefab` the template at `path` (replacing an earlier one).
void RegisterPrefab(const std::string& path, Prefab prefab);
// Makes the text resource at `path` the file `assetFile` below the asset folder.
void RegisterText(const std::string& path, const std::string& assetFile);

}  // namespace Resources

// The template at `path`, or an empty function when there is none.
Prefab LoadPrefab(const std::string& path);

// The text of the resource at `path`; nullopt (logged) when there is no such resource or it
// cannot be read.
std::optional<std::string> LoadTextResource(const std::string& path);
