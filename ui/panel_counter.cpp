/*
 * Keeps a list of weak references to open popups, which SlidePopup adds to on opening and takes
 * from on closing.
 */
#include "ui/panel_counter.h"

#include "ui/slide_popup.h"

#include <algorithm>

bool PanelCounter::Contains(const SlidePopup* pop) const {
  return std::any_of(allPopUps.begin(), allPopUps.end(),
                     [pop](const WeakRef<SlidePopup>& p) { return p.Get() == pop; });
}

size_t PanelCounter::Count() const {
  return static_cast<size_t>(
      std::count_if(allPopUps.begin(), allPopUps.end(),
                    [](const WeakRef<SlidePopup>& p) { return p.Get() != nullptr; }));
}

void PanelCounter::AddPanel(SlidePopup* pop) {
  // Null is turned away first, since Contains(nullptr) would match an entry whose popup is gone.
  if (!pop || Contains(pop)) return;
  allPopUps.emplace_back(pop);
}

void PanelCounter::RemovePanel(SlidePopup* pop) {
  std::erase_if(allPopUps,
                [pop](const WeakRef<SlidePopup>& p) { return !p.Get() || p.Get() == pop; });
}

void PanelCounter::CloseAllPanels() {
  std::vector<WeakRef<SlidePopup>> open;
  // The member list is emptied before the first Close, so popups that open or close meanwhile
  // cannot disturb this loop.
  open.swap(allPopUps);
  for (const WeakRef<SlidePopup>& p : open) {
    if (SlidePopup* popup = p.Get()) popup->Close(true);
  }
}
