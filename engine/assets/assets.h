#pragma once
// Pictures by logical asset name. Names map to files through the manifest
// (assets/assets.json); a name the manifest lacks is read as a path below the asset folder.
// Loaded sprites are cached by name. Main thread only.

#include "engine/assets/image_loader.h"
#include "engine/assets/texture.h"

#include <string>

namespace Assets {

// The backend's decoder; not owned. Without one, every sprite is empty.
void SetImageLoader(ImageLoader* loader);
ImageLoader* GetImageLoader();

// The folder that manifest paths and bare names are relative to.
void SetRoot(const std::string& folder);
const std::string& Root();
// Reads a manifest: a JSON object of name -> path (or -> {"path": ...}), at the top or under
// "images" / "sprites". False (with the reason logged) when unreadable; earlier names stay.
bool LoadManifest(const std::string& path);

// The file behind a logical name.
std::string PathOf(const std::string& name);
// The sprite of a logical name, loaded once and cached. An empty sprite (logged once) when the
// picture cannot be loaded.
::Sprite Sprite(const std::string& name);
bool Has(const std::string& name);

// Drops cached sprites and the manifest (a new engine in tests).
void Clear();

}  // namespace Assets
