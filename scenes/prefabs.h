#pragma once
// The app's object templates and text resources, registered by resource path with the engine
// (LoadPrefab, LoadTextResource).

#include <memory>

class GameObject;

// Registers every template and text resource below.
void RegisterPrefabs();

// "InternalAd": the in-house interstitial's full-screen promo view, hidden until shown, with
// the built-in promos of "InternalAd/PromoData".
std::unique_ptr<GameObject> BuildInternalAd();
