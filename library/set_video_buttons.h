#pragma once
// A row of video buttons inside a scroll view. The row created last collects every video
// button below it into the list the whole video subsystem shares, computes the button size
// and slot positions, can move all buttons into another row with another layout, highlights
// the playing video and starts the automatic download. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "library/video_button.h"

#include <vector>

struct RectTransform;

class SetVideoButtons : public Component {
 public:
  // Model button: only its width-to-height ratio is used.
  RectTransform* buttonModel = nullptr;
  // The row's content panel, which the buttons are children of.
  RectTransform* panel = nullptr;
  // Every video button of the catalogue, in row order (a destroyed button reads as null).
  static inline AppLocal<std::vector<WeakRef<VideoButton>>> buttons;
  // Centre of each slot, one per button.
  std::vector<Vector2> placeHolders;
  float buttonHeight = 0.0f;
  Vector2 buttonsSize{0.0f, 0.0f};
  // Gap between buttons and at both ends.
  float space = 0.0f;
  // The gap as a percentage of the button width.
  float spacePercent = 0.0f;
  static inline AppInstance<SetVideoButtons> Instance;
  ButtonType type = ButtonType::Big;
  float yPos = 0.0f;

  // Computes buttonsSize and placeHolders; refreshes the playlist for a big row.
  void Initiate();
  void GetPlaceHolders();
  // Computes the gap and resizes the panel to hold that many buttons (slots unchanged).
  void SetPanelSize(int count);
  // Moves every shared button into `setButtons`, with that row's layout; a hidden video's
  // button is put away and takes no slot.
  void MoveTo(SetVideoButtons* setButtons);
  // Lays the row out again for the videos shown (after a parent hid or showed one), and
  // refreshes the playlist.
  void Relayout();
  // Tints the player's current video grey, every other button white.
  void Highlight();
  void UnHighlightAll();
  // Shows or hides the first-run pointer on the first button.
  void ShowHelperOrHideHelper(bool show);
  // Starts at most one automatic download: the first button still to be fetched, unless a
  // download is running. Files already on the device are picked up without a request.
  void AutoDownloadNextVideo();

  // The shared list's live buttons, in order.
  static std::vector<VideoButton*> LiveButtons();
  // The live buttons of the videos that are not hidden, in order.
  static std::vector<VideoButton*> ShownButtons();
  // The live button of the video `base`, or null.
  static VideoButton* Find(const std::string& base);
  // Whether any button of the shared list has a download running.
  static bool AnyDownloading();

  // The big row was laid out: the videos it shows, or their order, may have changed.
  static inline AppLocal<Event<>> rowChanged;

  static constexpr Color HIGHLIGHT_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr Color NORMAL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A video was hidden or shown again: the row created last lays itself out anew.
  void OnShownChanged();
};
