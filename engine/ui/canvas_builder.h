#pragma once
// Builds a scene's canvas: a root object with a Canvas at a sort order and, when a sprite
// name is given, a stretched background picture as its first child ("Background").

#include <string>

class GameObject;
class Scene;

GameObject* CreateCanvas(Scene& scene, const std::string& name, int sortOrder,
                         const std::string& backgroundSprite = "");
