#pragma once
// The ad interfaces that the banner and interstitial services talk to, the shared
// enumerations and the callback types handed to adapters. Main thread.

#include <cstdint>
#include <functional>
#include <string>

namespace tsr::ads {

enum class BannerPos : int32_t { TOP = 0, BOTTOM = 1 };

// The interstitial status event: SHOW before an ad covers the screen, HIDE once it is gone.
enum class INTERESTIALTYPE : int32_t { SHOW = 0, HIDE = 1 };

class IBannerAd {
 public:
  virtual ~IBannerAd() = default;
  // Takes the banner off the screen (and, per network, releases or reloads it).
  virtual void HideAd() = 0;
  // Shows a banner at the edge, loading one first where the network needs it.
  virtual void ShowAd(BannerPos pos) = 0;
  // The adapter's full type name ("tsr.ads.admob.BannerAd"), for logs and the trace.
  virtual std::string FullTypeName() const = 0;
};

class IFullScreenAd {
 public:
  virtual ~IFullScreenAd() = default;
  virtual void ShowAd() = 0;
  // True when ShowAd would show an ad now.
  virtual bool IsAdReady() = 0;
  virtual std::string FullTypeName() const = 0;
};

class IInterestialAd : public IFullScreenAd {};
class IRewardVideoAd : public IFullScreenAd {};

// Called with the adapter whose banner has just loaded.
using BannerReadyCallback = std::function<void(IBannerAd*)>;
// Called when a full-screen ad has been closed.
using CompletionCallback = std::function<void()>;
// The incomplete callback of rewarded ads.
using IncompleteCallback = std::function<void()>;

const char* ToString(BannerPos pos);
const char* ToString(INTERESTIALTYPE type);

}  // namespace tsr::ads
