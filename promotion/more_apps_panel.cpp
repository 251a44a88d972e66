/*
 * Lays the promo items out as a grid on each opening and, on each update, switches off those not
 * wholly within the visible area. Positions follow from child order alone, so an item added later
 * has no grid place until LayOutItems runs again.
 */
#include "promotion/more_apps_panel.h"
#include "audio/talker.h"

void MoreAppsPanel::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void MoreAppsPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MoreAppsPanel::Update() {
  if (!itemParent || !itemParent->Parent() || !itemParent->ActiveInHierarchy()) return;
  const Rect view = itemParent->Parent()->transform.GetWorldRect();
  const float slack = 1.0f;
  for (size_t i = 0; i < itemParent->ChildCount(); ++i) {
    GameObject* item = itemParent->GetChild(i);
    const Rect r = item->transform.GetWorldRect();
    // Both edges must fit, with one unit of slack for float rounding: in a view from 0 to 600, an
    // item from 590 to 815 is switched off.
    bool inside = r.y >= view.y - slack && r.y + r.height <= view.y + view.height + slack;
    if (item->ActiveSelf() != inside) item->SetActive(inside);
  }
}

void MoreAppsPanel::LayOutItems() {
  // Fewer than one column would divide by zero below.
  if (!itemParent || columns < 1) return;
  const size_t count = itemParent->ChildCount();
  // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  const size_t rows = (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
  RectTransform& content = itemParent->transform;
  // No spacing after the last column: 3 * 440 - 40 = 1280, which puts the column centres at -440,
  // 0 and 440.
  const float width = static_cast<float>(columns) * (itemSize.x + spacing) - spacing;
  content.sizeDelta.y = static_cast<float>(rows) * (itemSize.y + spacing) + spacing;
  for (size_t i = 0; i < count; ++i) {
    RectTransform& item = itemParent->GetChild(i)->transform;
    const auto column = static_cast<float>(i % static_cast<size_t>(columns));
    const auto row = static_cast<float>(i / static_cast<size_t>(columns));
    item.anchorMin = item.anchorMax = {0.5f, 1.0f};
    item.pivot = {0.5f, 0.5f};
    item.sizeDelta = itemSize;
    item.anchoredPosition = {-width / 2.0f + itemSize.x / 2.0f + column * (itemSize.x + spacing),
                             -spacing - itemSize.y / 2.0f - row * (itemSize.y + spacing)};
  }
}

void MoreAppsPanel::Open() {
  LayOutItems();
  SlidePopup::Open();
  if (Talker::Instance()) Talker::Instance()->PlayMoreAppsAudio();
}

void MoreAppsPanel::Close(bool removeAll) {
  if (Talker::Instance()) Talker::Instance()->Stop();
  SlidePopup::Close(removeAll);
}
