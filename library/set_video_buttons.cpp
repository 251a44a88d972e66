/*
 * Keeps one shared list of video buttons and lays it out as a row of equal slots. A row fills the
 * list in Awake, Start works out the button size and the slots, and MoveTo hands the buttons to
 * the row that should hold them. Relayout runs that chain again when a video is hidden or shown,
 * in a fixed order: the button size feeds the gap, the gap the panel width, and the width the
 * slots.
 */
#include "library/set_video_buttons.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "menus/helper_2d.h"

#include <set>
#include <string>

namespace {

// Places the pivot of `transform` at `position` in its parent's local space.
void SetLocalPosition(RectTransform& transform, Vector2 position) {
  // Shifting by the difference between the wanted and the present position works whatever the
  // anchors are, since anchoredPosition is measured from them.
  Vector2 now = transform.LocalPosition();
  transform.anchoredPosition.x += position.x - now.x;
  transform.anchoredPosition.y += position.y - now.y;
}

}  // namespace

std::vector<VideoButton*> SetVideoButtons::LiveButtons() {
  std::vector<VideoButton*> live;
  live.reserve(buttons->size());
  for (const auto& button : buttons) {
    if (VideoButton* b = button.Get()) live.push_back(b);
  }
  return live;
}

std::vector<VideoButton*> SetVideoButtons::ShownButtons() {
  std::set<std::string> hidden = VideoLibrary::HiddenNames();
  std::vector<VideoButton*> shown;
  for (VideoButton* button : LiveButtons()) {
    if (!hidden.count(button->identicalFileName)) shown.push_back(button);
  }
  return shown;
}

VideoButton* SetVideoButtons::Find(const std::string& base) {
  for (VideoButton* button : LiveButtons()) {
    if (button->identicalFileName == base) return button;
  }
  return nullptr;
}

bool SetVideoButtons::AnyDownloading() {
  for (VideoButton* button : LiveButtons()) {
    if (button->isDownloading) return true;
  }
  return false;
}

void SetVideoButtons::Awake() {
  Instance = this;
  VideoLibrary::shownChanged->Subscribe(this, &SetVideoButtons::OnShownChanged);
  // A row with no button below it leaves the shared list as it is, so it can be a target for
  // MoveTo without emptying it.
  if (!gameObject()->GetComponentsInChildren<VideoButton>(true).empty()) {
    buttons->clear();
    for (VideoButton* button : gameObject()->GetComponentsInChildren<VideoButton>(false)) {
      buttons->emplace_back(button);
    }
  }
}

void SetVideoButtons::OnDestroy() {
  VideoLibrary::shownChanged->Unsubscribe(this, &SetVideoButtons::OnShownChanged);
  // A newer row may have taken Instance already, and must keep it.
  if (Instance == this) Instance = nullptr;
}

void SetVideoButtons::OnShownChanged() {
  // Each row hears the event, but they share one list: if all answered, they would pull the
  // buttons from one another.
  if (Instance == this) Relayout();
}

void SetVideoButtons::Start() {
  Initiate();
  ShowHelperOrHideHelper(true);
}

void SetVideoButtons::Initiate() {
  if (buttonModel != nullptr) {
    Vector2 model = buttonModel->Size();
    // A model of 300 by 200 with a buttonHeight of 100 gives 150 by 100; a model of no height
    // counts as square, which avoids a division by zero.
    float ratio = model.y != 0.0f ? model.x / model.y : 1.0f;
    buttonsSize = {buttonHeight * ratio, buttonHeight};
  }
  GetPlaceHolders();
  if (type == ButtonType::Big) rowChanged->Invoke();
}

void SetVideoButtons::GetPlaceHolders() {
  size_t n = buttons->size();
  float width = panel != nullptr ? panel->Size().x : 0.0f;
  float w = buttonsSize.x;
  float s = space;
  placeHolders.assign(n, Vector2{0.0f, 0.0f});
  for (size_t i = 0; i < n; ++i) {
    // Slots are measured from the panel's centre: with a width of 380, a gap of 20 and buttons 100
    // wide, three slots lie at -120, 0 and 120.
    placeHolders[i] = {-width / 2.0f + s + w / 2.0f + static_cast<float>(i) * (s + w), yPos};
  }
}

void SetVideoButtons::SetPanelSize(int count) {
  float w = buttonsSize.x;
  space = w * spacePercent / 100.0f;
  if (panel == nullptr) return;
  float width = space * static_cast<float>(count + 1) + w * static_cast<float>(count);
  panel->SetSize({width, panel->Size().y});
}

void SetVideoButtons::MoveTo(SetVideoButtons* setButtons) {
  if (setButtons == nullptr || setButtons->panel == nullptr) return;
  std::set<std::string> hidden = VideoLibrary::HiddenNames();
  size_t slot = 0;
  for (size_t i = 0; i < buttons->size(); ++i) {
    VideoButton* button = buttons[i].Get();
    if (button == nullptr) continue;
    GameObject* object = button->gameObject();
    object->SetParent(setButtons->panel->gameObject());
    bool shown = !hidden.count(button->identicalFileName);
    object->SetActive(shown);
    if (!shown) continue;
    // `slot` counts shown buttons only, so hidden ones leave no hole; a button beyond the last
    // slot is resized but not positioned.
    if (slot < setButtons->placeHolders.size())
      SetLocalPosition(object->transform, setButtons->placeHolders[slot]);
    ++slot;
    object->transform.SetSize(setButtons->buttonsSize);
    button->AdjustVideoButton(setButtons->type);
  }
}

void SetVideoButtons::Relayout() {
  Initiate();
  SetPanelSize(static_cast<int>(ShownButtons().size()));
  // Initiate placed the slots with the old gap and panel width; SetPanelSize may have changed
  // both, so they are worked out again before MoveTo reads them.
  GetPlaceHolders();
  MoveTo(this);
  if (panel != nullptr) panel->anchoredPosition.x = panel->Size().x / 2.0f;
}

void SetVideoButtons::Highlight() {
  const std::string& current = VideoLibrary::Playing();
  for (VideoButton* button : LiveButtons()) {
    if (auto* picture = button->GetComponent<Image>()) {
      bool playing = !current.empty() && button->identicalFileName == current;
      picture->color = playing ? HIGHLIGHT_COLOR : NORMAL_COLOR;
    }
  }
}

void SetVideoButtons::UnHighlightAll() {
  for (VideoButton* button : LiveButtons()) {
    if (auto* picture = button->GetComponent<Image>()) picture->color = NORMAL_COLOR;
  }
}

void SetVideoButtons::ShowHelperOrHideHelper(bool show) {
  std::vector<VideoButton*> live = ShownButtons();
  if (live.empty() || live.front()->helper == nullptr) return;
  Helper2D* helper = live.front()->helper;
  // The previous pointer is hidden when the instance changes.
  Helper2D::SetInstance(helper);
  if (show) {
    helper->ShowHelper(true);
  } else {
    helper->HideHelper();
  }
}

void SetVideoButtons::AutoDownloadNextVideo() {
  if (!SongsActivity::Constants::HasContentHost()) return;
  for (VideoButton* button : ShownButtons()) {
    if (button->action != CurrentAction::Download || button->isDownloading) continue;
    if (button->CheckIfExist(button->GetVideoFilePath())) continue;
    // The routine marks its button at once, so the next candidate stops here.
    if (AnyDownloading()) return;
    // The loop goes on after a start: if no button was marked as downloading, the next candidate
    // gets its turn.
    button->AutoDownloadHandler();
  }
}
