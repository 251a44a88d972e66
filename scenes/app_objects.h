#pragma once
// Builders of the persistent app services that the start-up scene carries.

class GameObject;

// Settings, music, effects, voice prompts, analytics and store links, in the order they
// depend on each other, as children of `app`.
void BuildAppServices(GameObject* app);
