/*
 * Routes raw pointer, text and key input to handler components. A position is raycast against the
 * canvases, the topmost hit is resolved upwards to the nearest object with the wanted handler, and
 * that object is called. Each pointer id keeps its own press, drag and hover targets from
 * PointerDown through PointerMove to PointerUp, while keyboard focus is one object shared by all
 * pointers. Targets are held as weak references and copied into the event data by Sync before
 * press, drag and release handlers run.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <cmath>

namespace {

template <typename Handler>
bool HasHandler(const GameObject* object) {
  for (const auto& c : object->Components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object from `object` up through its parents with an enabled Handler.
template <typename Handler>
GameObject* FindHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->Parent()) {
    if (!o->IsDestroyed() && HasHandler<Handler>(o)) return o;
  }
  return nullptr;
}

// Calls `call` on every enabled Handler of `object`. Handlers added during the call wait.
template <typename Handler, typename Call>
void Execute(GameObject* object, Call&& call) {
  // Handlers can destroy objects or change component lists, so the targets are gathered as weak
  // references first and each is checked again just before its call. One disabled by an earlier
  // handler is skipped.
  if (!object || object->IsDestroyed()) return;
  std::vector<WeakRef<Component>> targets;
  for (const auto& c : object->Components()) {
    if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
  }
  for (const auto& ref : targets) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
  }
}

float Distance(Vector2 a, Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Vector2 PointerEventData::CanvasPosition() const {
  return Canvas::ScreenToCanvas(position);
}

EventSystem* EventSystem::current() {
  UISystem* ui = UISystem::Get();
  return ui ? &ui->events : nullptr;
}

// Hits are collected bottom first and returned reversed. The depth counter runs on across canvases
// and also counts graphics that are not hit, so a higher depth means drawn later whichever canvas
// it is on.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  Vector2 point = Canvas::ScreenToCanvas(screenPosition);
  std::vector<RaycastResult> hits;
  int depth = 0;
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    for (Graphic* g : canvas->GraphicsInDrawOrder()) {
      ++depth;
      if (!g->raycastTarget || !g->HitTest(point)) continue;
      hits.push_back({g->gameObject(), g, canvas->sortOrder, depth});
    }
  }
  // Drawn last is on top.
  return {hits.rbegin(), hits.rend()};
}

// Raycasts again at the pointer's last known position, so objects shown or hidden since its last
// event count. An id with no recorded pointer gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && !RaycastAll(it->second.data.position).empty();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.Get();
  if (old == object) return;
  // Changed before either handler runs, so code in OnDeselect that asks for the current selection
  // already sees the new one.
  selected_ = object;
  Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Sync(Pointer& p) {
  p.data.pointerPress = p.press.Get();
  p.data.pointerDrag = p.drag.Get();
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
  GameObject* entered = FindHandler<IPointerEnterHandler>(hit);
  GameObject* exited = FindHandler<IPointerExitHandler>(hit);
  // One object tracks both: the nearest that handles either.
  GameObject* now = entered ? entered : exited;
  // With an exit-only child inside a parent that handles enter, the child is tracked, because the
  // walk up from the hit meets it first.
  if (entered && exited && entered != exited) {
    // The deeper of the two.
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (o == entered || o == exited) {
        now = o;
        break;
      }
    }
  }
  GameObject* before = p.hovered.Get();
  if (before == now) return;
  // Stored before the calls, so a handler that leads back here for the same hit finds nothing left
  // to change.
  p.hovered = now;
  Execute<IPointerExitHandler>(before, [&p](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  Execute<IPointerEnterHandler>(now, [&p](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
  Pointer& p = pointers_[pointerId];
  // A new press starts from blank data, so no drag or click state carries over from the previous
  // one. The hovered reference lies outside the data and survives, which keeps its exit due.
  p.data = {};
  p.data.pointerId = pointerId;
  p.data.position = position;
  p.data.pressPosition = position;
  p.data.pressed = true;
  p.data.eligibleForClick = true;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  p.data.pointerCurrentRaycast = hit;
  UpdateHover(p, hit);

  // Focus moves before the press is delivered, so an edit in a text field ends before the pressed
  // button hears OnPointerDown. A hit with no select handler passes null and clears the focus.
  SetSelectedGameObject(FindHandler<ISelectHandler>(hit));

  // A click handler becomes the press target only when no object up the chain handles pointer
  // down. PointerUp later compares this target with the click handler under the release.
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  p.press = press;
  // Looked up separately from the press: a button in a scrolling list can be the press target
  // while the list is the drag target.
  p.drag = FindHandler<IDragHandler>(hit);
  Sync(p);
  Execute<IPointerDownHandler>(press, [&p](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
  Execute<IInitializePotentialDragHandler>(p.drag.Get(), [&p](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(p.data);
  });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  Pointer& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  p.data.pointerCurrentRaycast = hit;
  UpdateHover(p, hit);
  // A pointer that is not down, such as a hovering mouse, only updates hover.
  if (!p.data.pressed) return;

  // Measured from where the press began, not from the last move, so slow steps add up. With the
  // threshold at 10, an offset of (6, 8) is exactly 10 away and starts the drag.
  if (!p.data.dragging && Distance(position, p.data.pressPosition) >= pixelDragThreshold) {
    // Past the threshold it is no longer a tap.
    p.data.eligibleForClick = false;
    if (GameObject* drag = p.drag.Get()) {
      p.data.dragging = true;
      Sync(p);
      Execute<IBeginDragHandler>(drag, [&p](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
      // The press gives way to the drag (a button inside a scrolling list lets go).
      if (GameObject* press = p.press.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // Cleared so that PointerUp sends no second OnPointerUp and no click to this object.
        p.press = nullptr;
      }
    }
  }
  Sync(p);
  if (p.data.dragging) {
    Execute<IDragHandler>(p.drag.Get(), [&p](IDragHandler& h) { h.OnDrag(p.data); });
  }
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
  auto found = pointers_.find(pointerId);
  if (found == pointers_.end() || !found->second.data.pressed) return;
  Pointer& p = found->second;
  // A release away from the last position is played as a move first. A press at (100, 100) lifted
  // at (100, 112) without a move between thus passes the 10 pixel threshold and is no click.
  if (Distance(position, p.data.position) > 0.0f) PointerMove(pointerId, position);
  p.data.delta = {};
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  p.data.pointerCurrentRaycast = hit;
  Sync(p);

  GameObject* press = p.press.Get();
  Execute<IPointerUpHandler>(press, [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
  // The release may land on another child than the press did, as long as both lead up to the same
  // click handler, for example a button's label and its icon.
  if (press && p.data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
    Execute<IPointerClickHandler>(press,
                                  [&p](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
  }
  if (p.data.dragging) {
    Execute<IEndDragHandler>(p.drag.Get(), [&p](IEndDragHandler& h) { h.OnEndDrag(p.data); });
  }
  // Reset only after the up, click and end-drag handlers, which still see the pointer as pressed.
  // The exit that follows sees the cleared state.
  p.data.pressed = false;
  p.data.dragging = false;
  p.data.eligibleForClick = false;
  p.press = nullptr;
  p.drag = nullptr;
  Sync(p);
  // A lifted finger leaves whatever it was over.
  UpdateHover(p, nullptr);
}

void EventSystem::TextInput(const std::string& utf8) {
  Execute<ISelectHandler>(selected_.Get(), [&utf8](ISelectHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::KeyDown(KeyCode key) {
  Execute<ISelectHandler>(selected_.Get(), [key](ISelectHandler& h) { h.OnKeyDown(key); });
}
