#pragma once
// Lets an adapter hand callbacks to an SDK that may outlive it (the SDK-wide interstitial and
// video callbacks, views the SDK keeps): a guarded callback does nothing once the adapter is
// gone.

#include <memory>
#include <utility>

namespace tsr::ads {

class AdapterLifetime {
 public:
  AdapterLifetime() = default;
  AdapterLifetime(const AdapterLifetime&) = delete;
  AdapterLifetime& operator=(const AdapterLifetime&) = delete;

  template <typename F>
  auto Guard(F fn) const {
    std::weak_ptr<int> alive = token;
    return [alive, fn = std::move(fn)](auto&&... args) {
      if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<int> token = std::make_shared<int>(0);
};

}  // namespace tsr::ads
