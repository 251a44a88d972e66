#include "scenes/video_prefabs.h"

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/video_library.h"
#include "library/categories_panel.h"
#include "library/set_video_buttons.h"
#include "menus/helper_2d.h"
#include "playback/playlist_handler.h"

namespace {

// Lays the row out once its buttons have looked for their files: the gaps, the slots, the
// buttons in them, and the playlist (which the row's own start refreshes too early).
class VideoRowLayoutStep : public Component {
 public:
  SetVideoButtons* row = nullptr;

 protected:
  void Start() override {
    if (row != nullptr) row->Relayout();
  }
};

std::shared_ptr<const AnimatorController> CataloguePanelController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddEmptyState("Shown");
  controller->AddEmptyState("Hidden");
  controller->AddBool(CategoriesPanel::SHOW_FLAG, false);
  controller->AddAnyStateTransition("Shown").When(CategoriesPanel::SHOW_FLAG, true);
  controller->AddAnyStateTransition("Hidden").When(CategoriesPanel::SHOW_FLAG, false);
  return controller;
}

}  // namespace

GameObject* BuildVideoButton(GameObject* parent, const VideoEntry& entry) {
  GameObject* object = parent->CreateChild(entry.base);
  // The card's veil, badge, sticker and pointing hand all sit inside the picture.
  object->transform.boundsDrawing = true;
  auto* picture = object->AddComponent<Image>();
  picture->sprite = Assets::Sprite("thumbnail." + entry.base);
  // The sprite's name is the video's base name; the thumbnail carries the title.
  picture->sprite.name = entry.base;
  picture->preserveAspect = false;
  object->AddComponent<Button>()->targetGraphic = picture;

  GameObject* overlay = object->CreateChild("Progress");
  overlay->transform.Stretch();
  auto* slider = overlay->AddComponent<Image>();
  slider->type = Image::Type::Filled;
  slider->fillMethod = Image::FillMethod::Vertical;
  slider->fillOrigin = Image::Top;
  // A dark veil over the picture, shrinking upwards as the bytes arrive: plainly unlike a
  // card that is ready.
  slider->color = {0.08f, 0.08f, 0.16f, 0.78f};
  slider->raycastTarget = false;

  GameObject* badge = object->CreateChild("DownloadBadge");
  badge->transform.anchorMin = badge->transform.anchorMax = {1.0f, 0.0f};
  badge->transform.pivot = {1.0f, 0.0f};
  badge->transform.sizeDelta = {140.0f, 140.0f};
  auto* badgeImage = badge->AddComponent<Image>();
  badgeImage->sprite = Assets::Sprite("badge.download");
  badgeImage->raycastTarget = false;

  GameObject* sticker = object->CreateChild("FreeSticker");
  sticker->transform.anchorMin = sticker->transform.anchorMax = {0.0f, 1.0f};
  sticker->transform.pivot = {0.0f, 1.0f};
  sticker->transform.sizeDelta = {120.0f, 120.0f};
  auto* stickerImage = sticker->AddComponent<Image>();
  stickerImage->sprite = Assets::Sprite("sticker.free");
  stickerImage->raycastTarget = false;

  // The first-run pointing hand, hidden until the row shows it. Its fingertip touches the
  // picture high enough that the hand ends above the title band.
  GameObject* pointer = object->CreateChild("Pointer");
  pointer->transform.anchorMin = pointer->transform.anchorMax = {0.55f, 0.74f};
  pointer->transform.pivot = {0.2f, 0.9f};
  pointer->transform.sizeDelta = {120.0f, 120.0f};
  auto* hand = pointer->AddComponent<Image>();
  hand->sprite = Assets::Sprite("pointer.hand");
  hand->raycastTarget = false;
  pointer->SetActive(false);
  auto* helper = object->AddComponent<Helper2D>();
  helper->helperTransform = &pointer->transform;
  helper->targetTransform = &object->transform;

  auto* button = object->AddComponent<VideoButton>();
  button->videoUrl = entry.path;
  button->lyricsFile = entry.lyrics;
  button->videoSize = entry.size;
  button->videoSha256 = entry.sha256;
  button->image = picture;
  button->slider = slider;
  button->download_btn = badge;
  button->freeSticker = sticker;
  button->Reference = object;
  button->helper = helper;
  return object;
}

SetVideoButtons* BuildVideoRow(GameObject* parent, const std::vector<VideoEntry>& entries,
                               ButtonType type, const VideoRowLayout& layout) {
  GameObject* view = parent->CreateChild(type == ButtonType::Big ? "VideoRow" : "SmallVideoRow");
  view->transform.anchorMin = {0.0f, 0.5f};
  view->transform.anchorMax = {1.0f, 0.5f};
  view->transform.sizeDelta = {0.0f, layout.buttonHeight + 120.0f};
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::MovementType::Clamped;

  GameObject* model = view->CreateChild("ButtonModel");
  model->transform.sizeDelta = {layout.modelWidth, layout.modelHeight};
  model->SetActive(false);

  GameObject* content = view->CreateChild("Panel");
  // Slots are measured from the panel's centre; its left edge starts at the view's left.
  content->transform.anchorMin = content->transform.anchorMax = {0.0f, 0.5f};
  content->transform.pivot = {0.5f, 0.5f};
  content->transform.sizeDelta = {CANVAS_WIDTH, layout.buttonHeight};
  content->transform.anchoredPosition = {CANVAS_WIDTH / 2.0f, 0.0f};
  scroll->content = content;
  // The row lays its shown cards out left to right in child order (SetVideoButtons).
  content->transform.childrenInARow = true;
  for (const VideoEntry& entry : entries) BuildVideoButton(content, entry);
  VideoLibrary::SetCatalogue(entries);

  auto* row = view->AddComponent<SetVideoButtons>();
  row->buttonModel = &model->transform;
  row->panel = &content->transform;
  row->buttonHeight = layout.buttonHeight;
  row->spacePercent = layout.spacePercent;
  row->type = type;
  row->yPos = layout.yPos;
  return row;
}

void BuildVideoCatalogue(GameObject* canvas) {
  std::vector<VideoEntry> entries;
  std::string error;
  if (!VideoCatalogue::Load(Assets::Root() + "/videos.json", entries, error)) {
    Debug::LogError("video catalogue: {}", error);
  }
  GameObject* panel = canvas->CreateChild("CategoriesPanel");
  panel->transform.Stretch();
  panel->AddComponent<PlaylistHandler>();
  GameObject* area = panel->CreateChild("CatalogueArea");
  area->transform.Stretch();
  auto* animator = area->AddComponent<Animator>();
  animator->SetController(CataloguePanelController());
  SetVideoButtons* row = BuildVideoRow(area, entries, ButtonType::Big);
  panel->AddComponent<CategoriesPanel>()->animator = animator;

  // Runs after every button above has started.
  GameObject* layout = canvas->CreateChild("VideoRowLayout");
  layout->AddComponent<VideoRowLayoutStep>()->row = row;
}
