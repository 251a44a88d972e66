#pragma once
// Builders of the video library's objects: a video button, a row of them inside a scroll
// view and the catalogue area of the main screen with its playlist.

#include "library/video_button.h"
#include "library/video_catalogue.h"

#include <string>
#include <vector>

class GameObject;
class SetVideoButtons;

// Sizes of the big catalogue row, in canvas units.
struct VideoRowLayout {
  float buttonHeight = 300.0f;
  // Width-to-height ratio of the model button (the thumbnails are 4:3).
  float modelWidth = 400.0f;
  float modelHeight = 300.0f;
  float spacePercent = 10.0f;
  float yPos = 0.0f;
};

// A button named after the video's base name (so that a script can tap it).
GameObject* BuildVideoButton(GameObject* parent, const VideoEntry& entry);

// A scroll view with a row of buttons, one per entry, laid out with gaps once they have
// looked for their files. Returns the row.
SetVideoButtons* BuildVideoRow(GameObject* parent, const std::vector<VideoEntry>& entries,
                               ButtonType type, const VideoRowLayout& layout = {});

// The catalogue area (its panel, playlist and row) under `canvas`, from assets/videos.json
// below the asset folder.
void BuildVideoCatalogue(GameObject* canvas);
