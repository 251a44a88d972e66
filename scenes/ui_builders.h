#pragma once
// Small pieces shared by the builders of the player screen and the main buttons.

#include "engine/anim/animator_controller.h"

#include <functional>
#include <memory>
#include <string>

class Animator;
class Button;
class GameObject;
class Image;

namespace UiBuilders {

// A picture button named `name` under `parent`: an Image with the asset's sprite, a Button
// whose click runs `onClick`. `size` and `position` in canvas units, about the anchor.
Button* PictureButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vector2 anchor, Vector2 position, Vector2 size,
                      std::function<void()> onClick);

// "Idle" (the default, animates nothing), "Enter" (a pop in) and "Exit" (a shrink away):
// the states the app plays on its buttons.
std::shared_ptr<const AnimatorController> EnterExitController();

// An Animator with the enter / exit states on `object`.
Animator* AddEnterExitAnimator(GameObject* object);

}  // namespace UiBuilders
