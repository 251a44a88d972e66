#pragma once
// The listener list of a control (a button's onClick, a switch's onValueChanged). Listeners
// run in the order they were added; one may add or remove listeners while it runs.

#include <functional>
#include <vector>

template <typename... Args>
class UIEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) {
    listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const auto& listener : snapshot) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};
