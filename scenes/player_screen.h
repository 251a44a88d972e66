#pragma once

class Scene;

// The full-screen player of the main scene, on a canvas of its own over the home screen
// (build it after the home screen's roots so that it draws above them).
void BuildPlayerScreen(Scene& scene);
