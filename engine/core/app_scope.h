#pragma once
// What one run of the app owns besides its scene objects: the state of the services that
// start on first use, the values read from the settings and the components that others reach
// through a static `Instance`. The app's composition root makes an AppScope before anything
// else and destroys it after everything else; while it lives it is the current scope. Each
// value lives in a slot of the current scope: created on first use (from the initial value of
// its handle), destroyed with the scope, the last created first. A new scope, the next test
// world or a restarted app, starts with every slot fresh, so nothing carries over from one run
// to the next.
//
// The handles, AppLocal<T> and AppInstance<T>, are static members that never change: they only
// say which slot to use. Code that runs with no app (a unit test that builds a component by
// hand) uses a process-wide scope. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class AppScope {
 public:
  AppScope();
  ~AppScope();
  AppScope(const AppScope&) = delete;
  AppScope& operator=(const AppScope&) = delete;

  // The scope of the running app (the one made last and not yet destroyed), or the
  // process-wide one while no app runs.
  static AppScope& Current();

  // The value of slot `index`, made by `make` on first use (value-initialised without one).
  template <typename T>
  T& Get(size_t index, const std::function<T()>& make);

  // A fresh slot number for a handle; handles take theirs during static initialisation.
  static size_t NewSlot();

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <typename T>
  struct Slot : SlotBase {
    explicit Slot(const std::function<T()>& make) : value(make ? make() : T{}) {}
    T value;
  };

  struct Process {};
  explicit AppScope(Process);

  // By slot number; null until used. Not owning: `created_` owns.
  std::vector<SlotBase*> slots_;
  // In the order of first use, destroyed from the back.
  std::vector<std::unique_ptr<SlotBase>> created_;
  AppScope* previous_ = nullptr;
  bool isCurrent_ = false;
};

template <typename T>
T& AppScope::Get(size_t index, const std::function<T()>& make) {
  if (index >= slots_.size()) slots_.resize(index + 1, nullptr);
  if (!slots_[index]) {
    auto slot = std::make_unique<Slot<T>>(make);
    slots_[index] = slot.get();
    created_.push_back(std::move(slot));
  }
  return static_cast<Slot<T>*>(slots_[index])->value;
}

// A value that each run of the app has once, as a static member of the class it belongs to:
// `static inline AppLocal<bool> started{false};`. Reads and writes go to the current app.
template <typename T>
class AppLocal {
 public:
  AppLocal() : slot_(AppScope::NewSlot()) {}
  template <typename... Args>
  explicit AppLocal(Args&&... initial)
      : slot_(AppScope::NewSlot()),
        make_([value = T(std::forward<Args>(initial)...)] { return value; }) {}
  AppLocal(const AppLocal&) = delete;

  T& Get() const { return AppScope::Current().Get<T>(slot_, make_); }
  T& operator*() const { return Get(); }
  // The value's members; a pointer's pointee's.
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>) {
      return Get();
    } else {
      return &Get();
    }
  }
  operator T&() const { return Get(); }  // NOLINT: reads like the value it stands for
  // A callback's test for being set (a plain value tests through its own conversion).
  explicit operator bool()
      const requires std::is_class_v<T> && std::is_constructible_v<bool, const T&> {
    return static_cast<bool>(Get());
  }
  // A container's walk and index, and a callback's call, on the value.
  template <typename U = T>
  auto begin() const -> decltype(std::declval<U&>().begin()) {
    return Get().begin();
  }
  template <typename U = T>
  auto end() const -> decltype(std::declval<U&>().end()) {
    return Get().end();
  }
  template <typename I>
  decltype(auto) operator[](I&& index) const {
    return Get()[std::forward<I>(index)];
  }
  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return Get()(std::forward<Args>(args)...);
  }

  template <typename U>
  requires(!std::is_same_v<std::remove_cvref_t<U>, AppLocal>) friend bool operator==(
      const AppLocal& local, const U& other) {
    return local.Get() == other;
  }
  friend bool operator==(const AppLocal& a, const AppLocal& b) { return a.Get() == b.Get(); }
  // Joining texts: `Constants::SONGS_CDN_PREFIX + "/" + path`. (The result types are spelt
  // through T: clang cannot look into the class while it is still being defined.)
  template <typename U>
  friend auto operator+(const AppLocal& local, const U& other)
      -> decltype(std::declval<T&>() + other) {
    return local.Get() + other;
  }
  template <typename U>
  friend auto operator+(const U& other, const AppLocal& local)
      -> decltype(other + std::declval<T&>()) {
    return other + local.Get();
  }

  template <typename U>
  const AppLocal& operator=(U&& value) const {
    Get() = std::forward<U>(value);
    return *this;
  }
  const AppLocal& operator=(const AppLocal& other) const {
    Get() = other.Get();
    return *this;
  }

 private:
  const size_t slot_;
  // A copy of the initial value for each app; none: value-initialised.
  const std::function<T()> make_;
};

// The component of type T that others address, set when it is created and cleared when it
// goes: `static inline AppInstance<Talker> Instance;`, then `Instance = this` in Awake and
// `Talker::Instance->PlayOnExitingApp()` anywhere. Each run of the app starts with none.
template <typename T>
class AppInstance {
 public:
  AppInstance() = default;
  AppInstance(const AppInstance&) = delete;

  T* Get() const { return *slot_; }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like the pointer it stands for
  const AppInstance& operator=(T* component) const {
    slot_ = component;
    return *this;
  }

 private:
  AppLocal<T*> slot_{nullptr};
};
