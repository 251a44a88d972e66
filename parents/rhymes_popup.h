#pragma once
// Choose the rhymes: the catalogue's videos, a page at a time, each with its card picture and
// title, a switch that shows or hides it, and for a video on the device its size and a remove
// button (a question first; a running download of it is stopped first). Opened from the
// settings popup, so it is behind the parental gate too. Created with the persistent canvas;
// the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "library/video_catalogue.h"
#include "menus/button_slider.h"
#include "ui/slide_popup.h"

#include <string>
#include <vector>

class SpriteSwitch;
class Text;

class RhymesPopup : public SlidePopup {
 public:
  static inline AppInstance<RhymesPopup> Instance;

  static constexpr int ROWS = 6;
  struct Row {
    GameObject* root = nullptr;
    Image* picture = nullptr;
    Text* title = nullptr;
    // The size on the device, the download's progress, or that it is not on the device.
    Text* status = nullptr;
    SpriteSwitch* shown = nullptr;
    GameObject* remove = nullptr;
  };
  std::vector<Row> rows;
  Text* pageText = nullptr;
  GameObject* previousPage = nullptr;
  GameObject* nextPage = nullptr;

  // Opens on the first page with the catalogue read again.
  void Open() override;
  // Shows the page `pages` after (or before) the current one.
  void Flip(int pages);
  // Shows or hides the video of `row` on the current page.
  void SetShown(int row, bool shown);
  // Asks whether to take the video of `row` off the device, then does.
  void AskRemove(int row);
  // Brings the rows' sizes, progress and switches up to date.
  void Refresh();

  static inline const std::string HEADLINE = "Choose the rhymes";
  static inline const std::string REMOVE_QUESTION = "Remove this video from the device?";

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowPage(int page);
  const VideoEntry* EntryOf(int row) const;

  std::vector<VideoEntry> catalogue_;
  int page_ = 0;
};

// The switch of one row of RhymesPopup: on shows the video, off hides it.
class RhymeSwitch : public ButtonSlider {
 public:
  int row = 0;
  void OnClickHandle() override;
};
