#pragma once
// Object templates by resource path, built in code. Instantiate() makes a copy.

#include <memory>
#include <string>

#include "engine/scene.h"

// The template at `path`, or an empty function when there is none.
Prefab LoadPrefab(const std::string& path);

// "InternalAd": the in-house interstitial's full-screen promo view, hidden until shown.
std::unique_ptr<GameObject> BuildInternalAd();
