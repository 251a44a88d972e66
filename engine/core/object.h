#pragma once
// Objects and components. A GameObject owns its children and its components; a child keeps
// a raw pointer up. Objects are freed only by the frame (Destroy marks them); across frames
// hold a WeakRef. Main thread only.

#include "engine/core/liveness.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Component;
class GameObject;
class Engine;

template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* object);  // NOLINT: implicit on purpose, like a pointer
  // The object, or nullptr once it has been destroyed.
  T* Get() const { return (ptr_ && token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The object's liveness, for work that only needs to know whether it is still there.
  LiveHandle Handle() const { return LiveHandle(token_); }
  // Queues `work(object)` for the main thread; dropped if the object is destroyed before the
  // queue drains. Thread-safe: the way a completion from another thread comes back.
  template <typename F>
  void Post(F work) const {
    MainThread::Post([self = *this, work = std::move(work)]() mutable {
      if (T* object = self.Get()) work(*object);
    });
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return gameObject_; }
  RectTransform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return !token_->alive; }
  // True for the UI's graphics (engine/ui/graphic.h): the renderer's pass over the whole tree
  // tells them from other components without a cast.
  bool IsGraphic() const { return isGraphic_; }

  template <typename T>
  T* GetComponent() const;

  // Routines run by the frame; a name groups them for StopRoutine. Starting runs the routine
  // up to its first wait at once. An inactive object starts nothing.
  void StartRoutine(const std::string& name, Routine routine);
  void StartRoutine(Routine routine) { StartRoutine("", std::move(routine)); }
  // Like StartRoutine, but the routine goes on while the object is inactive (it may also be
  // started then): for work that must run to its end whatever hides its object, such as a
  // download. It still ends with the component, and with StopRoutine / StopAllRoutines.
  void StartRoutineWhileInactive(const std::string& name, Routine routine);
  // Stops every routine started under `name` by this component.
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;

  // Delayed calls in scaled seconds, grouped by name. A destroyed component's calls are dropped.
  void Invoke(const std::string& name, double delay, std::function<void()> call);
  void InvokeRepeating(const std::string& name, double delay, double rate,
                       std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  // Called once when the component joins the world, even on an inactive object.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Called once, before the first Update.
  virtual void Start() {}
  // The base versions do nothing and tell the engine so: a component whose FixedUpdate (or
  // Update) is the base one is left out of later passes. An override does not call them.
  virtual void FixedUpdate() { ownFixedUpdate_ = false; }
  virtual void Update() { ownUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  // Set by the Graphic base only.
  bool isGraphic_ = false;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable called and OnDisable not since
  bool destroyPending_ = false;
  bool ownUpdate_ = true;  // until the base Update ran
  bool ownFixedUpdate_ = true;
  size_t registryIndex_ = 0;
};

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  RectTransform transform;

  // A fresh detached object; it joins the world when added under a live parent or scene.
  static std::unique_ptr<GameObject> Create(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
  }

  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
  GameObject* AddChild(std::unique_ptr<GameObject> child);
  GameObject* CreateChild(std::string childName) { return AddChild(Create(std::move(childName))); }
  // Moves this object under another parent (kept alive); nullptr moves it to the scene root.
  void SetParent(GameObject* newParent);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Finds a descendant by a path of names separated by '/'.
  GameObject* Find(const std::string& path) const;
  // The path of names from the root, separated by '/'.
  std::string Path() const;
  GameObject* Root();

  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  bool IsLive() const { return live_; }
  bool IsDestroyed() const { return !token_->alive; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  // Survives scene loads (applies to this object's root).
  bool dontDestroyOnLoad = false;

 private:
  friend class Engine;
  friend class Scene;
  Component* AttachComponent(std::unique_ptr<Component> component);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool activeSelf_ = true;
  bool live_ = false;
  bool destroyPending_ = false;
};

// Marks an object (with its subtree) or a component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps an object (its root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

template <typename T>
WeakRef<T>::WeakRef(T* object) : ptr_(object) {
  if (object) token_ = object->Token();
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
  }
  return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}
