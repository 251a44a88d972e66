#pragma once
// Multicast notifications. A delegate binds a method to an object; two delegates compare
// equal when they bind the same method to the same object, so Unsubscribe(this, &X::M)
// removes the registration that Subscribe(this, &X::M) made. Subscribers run synchronously
// in subscription order; a handler may unsubscribe itself (or others) while it runs.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Whether a world object's life token still says alive (see engine/core/object.h).
bool LifeAlive(const std::shared_ptr<const void>& token);

template <typename... Args>
class Delegate {
 public:
  Delegate() = default;

  template <typename T>
  static Delegate Bind(T* object, void (T::*method)(Args...)) {
    Delegate d;
    d.target_ = object;
    static_assert(sizeof(method) <= sizeof(d.method_));
    std::memcpy(d.method_.data(), &method, sizeof(method));
    if constexpr (requires { object->Token(); }) {
      // Objects of the world: a handler whose object has been destroyed is skipped.
      std::weak_ptr<const void> token = object->Token();
      d.call_ = [object, method, token](Args... args) {
        if (auto alive = token.lock(); alive && LifeAlive(alive)) (object->*method)(args...);
      };
    } else {
      d.call_ = [object, method](Args... args) { (object->*method)(args...); };
    }
    return d;
  }

  // A free function or lambda. `owner` gives it an identity for Unsubscribe; without one it
  // can only be removed by Event::Clear.
  static Delegate Function(std::function<void(Args...)> fn, const void* owner = nullptr) {
    Delegate d;
    d.target_ = owner;
    d.call_ = std::move(fn);
    return d;
  }

  void operator()(Args... args) const { call_(args...); }
  explicit operator bool() const { return static_cast<bool>(call_); }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ != nullptr && a.target_ == b.target_ && a.method_ == b.method_;
  }

 private:
  const void* target_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  std::function<void(Args...)> call_;
};

template <typename... Args>
class Event {
 public:
  using Handler = Delegate<Args...>;

  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
  template <typename T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    Subscribe(Handler::Bind(object, method));
  }

  // Removes the last registration equal to `handler`; a stranger changes nothing.
  void Unsubscribe(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  template <typename T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    Unsubscribe(Handler::Bind(object, method));
  }

  // Calls every handler registered when the broadcast began.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (const auto& handler : snapshot) handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};
