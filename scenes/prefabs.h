#pragma once
// Object templates and text resources by resource path, built in code or read from the assets
// folder. Instantiate() makes a copy of a template.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene.h"

// The template at `path`, or an empty function when there is none.
Prefab LoadPrefab(const std::string& path);

// The text of the resource at `path` ("InternalAd/PromoData"); nullopt (logged) when there is
// no such resource or it cannot be read.
std::optional<std::string> LoadTextResource(const std::string& path);

// "InternalAd": the in-house interstitial's full-screen promo view, hidden until shown, with
// the built-in promos of "InternalAd/PromoData".
std::unique_ptr<GameObject> BuildInternalAd();
