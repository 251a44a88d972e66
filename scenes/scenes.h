#pragma once
// The app's three scenes, built in code: the start-up scene (bootstrap and loading bar),
// "IntroScene" (hops on to the main scene) and "MainScene" (the home screen).

#include <string>
#include <vector>

class Scene;

inline const std::string STARTUP_SCENE = "StartupScene";

void BuildStartupScene(Scene& scene);
// The pictures of the start-up scene's loading screen (the first frame), by asset name.
std::vector<std::string> StartupScenePictures();
void BuildIntroScene(Scene& scene);
void BuildMainScene(Scene& scene);

// Registers the three builders and the templates with the engine.
void RegisterScenes();
