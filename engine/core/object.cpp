/*
 * Implements the object tree and the calls components make on the engine. A GameObject owns its
 * children and components, which point back at it with plain pointers; a root is owned by one of
 * the engine's root lists or by whoever holds it detached. Changes to a live tree are passed to
 * the Engine, while a detached tree only records them. Routines, delayed calls and destroys are
 * handed to the engine too.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>

namespace {
// Called from both destructors, so handles sharing the token find the owner gone even if it was
// freed without a Destroy.
void MarkDeleted(const std::shared_ptr<LifeToken>& token) {
  token->alive = false;
  token->deleted = true;
}
}  // namespace

// The cast is unchecked: the token must be non-null and point at a LifeToken. It travels as a void
// pointer because event.h does not include that type.
bool LifeAlive(const std::shared_ptr<const void>& token) {
  return static_cast<const LifeToken*>(token.get())->alive;
}

// ---- Component ----

Component::~Component() {
  MarkDeleted(token_);
}

RectTransform& Component::transform() const {
  return gameObject_->transform;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the component is awake only the flag changes. After that the same engine call serves
  // both enabling and disabling.
  if (awoken_ && Engine::Exists()) Engine::Get().AwakeComponent(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::StartRoutine(const std::string& name, Routine routine) {
  Engine::Get().StartRoutine(this, name, std::move(routine));
}
void Component::StartRoutineWhileInactive(const std::string& name, Routine routine) {
  Engine::Get().StartRoutineWhileInactive(this, name, std::move(routine));
}
void Component::StopRoutine(const std::string& name) {
  Engine::Get().StopRoutines(this, &name);
}
void Component::StopAllRoutines() {
  Engine::Get().StopRoutines(this, nullptr);
}
bool Component::IsRoutineRunning(const std::string& name) const {
  return Engine::Get().HasRoutine(this, name);
}

void Component::Invoke(const std::string& name, double delay, std::function<void()> call) {
  // The negative rate makes this a single call.
  Engine::Get().AddInvoke(this, name, delay, -1.0, std::move(call));
}
void Component::InvokeRepeating(const std::string& name, double delay, double rate,
                                std::function<void()> call) {
  Engine::Get().AddInvoke(this, name, delay, rate, std::move(call));
}
void Component::CancelInvoke(const std::string& name) {
  Engine::Get().CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
  Engine::Get().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
  return Engine::Get().HasInvoke(this, &name);
}
bool Component::IsInvoking() const {
  return Engine::Get().HasInvoke(this, nullptr);
}

// ---- GameObject ----

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  transform.owner_ = this;
}

GameObject::~GameObject() {
  // Marked first, so that the destructors of components and children already find this object's
  // token dead.
  MarkDeleted(token_);
  // Components go before children, mirroring how they were built.
  components_.clear();
  children_.clear();
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // A detached child entering a live tree has to join the engine. One that is already live has
  // only moved, but its activation may change with its new ancestors.
  if (live_ && !raw->live_) {
    Engine::Get().Join(raw);
  } else if (live_) {
    Engine::Get().RefreshActivation(raw);
  }
  return raw;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Walking up from the new parent meets this object if the parent is the object itself or lies
  // below it. Such a move would make a cycle that owns itself, cut off from every root.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Debug::LogError("cannot move '{}' under its own descendant", name);
      return;
    }
  }
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is moved out before the slot is erased; erasing it first would destroy this
    // object.
    self = std::move(*it);
    siblings.erase(it);
  } else if (Engine::Exists()) {
    self = Engine::Get().TakeRoot(this);
  }
  if (!self) {
    Debug::LogError("'{}' is a detached root; its owner must add it somewhere", name);
    return;
  }
  // Needed for the move to the scene's roots, since only AddChild sets a new parent.
  parent_ = nullptr;
  if (newParent) {
    newParent->AddChild(std::move(self));
  } else {
    Engine::Get().AddToActiveScene(std::move(self));
  }
}

// Returns 0 for a root that is in no list as well as for a first sibling, so 0 alone does not
// prove membership.
size_t GameObject::SiblingIndex() const {
  const std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Engine::Exists()) {
    list = Engine::Get().RootListOf(this);
  }
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == this) return i;
  }
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Engine::Exists()) {
    list = Engine::Get().RootListOf(this);
  }
  if (!list || list->empty()) return;
  size_t from = SiblingIndex();
  // The index is the position after the move. In A, B, C, moving A to 2 first leaves B, C, then
  // inserts at 2 for B, C, A; a larger index is clamped to 2.
  index = std::min(index, list->size() - 1);
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
  // The largest size_t, which the clamp turns into the last position.
  SetSiblingIndex(static_cast<size_t>(-1));
}

// Goes down one level for each part of the path, taking the first child of that name without
// trying later duplicates. Empty parts are skipped, so "a//b" finds the same as "a/b", and an
// empty path gives this object.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      const GameObject* next = nullptr;
      for (const auto& child : current->children_) {
        if (child->name == part) {
          next = child.get();
          break;
        }
      }
      if (!next) return nullptr;
      current = next;
    }
    // After the last part end is path.size(), so start passes it and the loop stops: for "a/b"
    // start goes 0, 2, 4.
    start = end + 1;
  }
  return const_cast<GameObject*>(current);
}

// Includes the root's own name, whereas Find starts with the children, so the result does not work
// as a path for Find on that root.
std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (live_) Engine::Get().RefreshActivation(this);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the engine is told, because transform() and IsActiveAndEnabled() depend on it.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (live_) Engine::Get().AwakeComponent(raw);
  return raw;
}

// Null is ignored. Nothing is freed here; the engine is asked to carry out the destroy.
void Destroy(GameObject* object) {
  if (object) Engine::Get().MarkDestroy(object);
}

void Destroy(Component* component) {
  if (component) Engine::Get().MarkDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  // The mark goes on the root, so asking for a child covers the whole tree it belongs to.
  if (object) object->Root()->dontDestroyOnLoad = true;
}
