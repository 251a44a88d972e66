#pragma once
// The app's three scenes, built in code: the start-up scene (bootstrap and loading bar),
// "IntroScene" (hops on to the main scene) and "MainScene" (the home screen).

#include <string>

class Scene;

inline const std::string STARTUP_SCENE = "StartupScene";

void BuildStartupScene(Scene& scene);
void BuildIntroScene(Scene& scene);
void BuildMainScene(Scene& scene);

// Registers the three builders and the templates with the engine.
void RegisterScenes();
