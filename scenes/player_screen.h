#pragma once

class GameObject;
class MediaPlayerUI;

// The full-screen player under `canvas` (a canvas root of its own, built before it joins the
// world, after the home screen's roots so that it draws above them).
MediaPlayerUI* BuildPlayerScreen(GameObject* canvas);
