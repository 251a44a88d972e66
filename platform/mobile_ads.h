#pragma once
// The mobile-ads SDK: banner views and interstitials for an ad-unit id, loaded with ad
// requests that can carry a child-directed tag and network extras. Main thread only; every
// event is raised on the main thread. Assigning a handler subscribes it, resetting it
// unsubscribes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AdRequest {
  // Unset: the request says nothing about the audience.
  std::optional<bool> tagForChildDirectedTreatment;
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected) {
    request.tagForChildDirectedTreatment = childDirected;
    return *this;
  }
  AdRequestBuilder& AddExtra(const std::string& key, const std::string& value) {
    request.extras.emplace_back(key, value);
    return *this;
  }
  AdRequest Build() const { return request; }

 private:
  AdRequest request;
};

// FullWidth: the screen's full width, the height chosen by the SDK.
enum class MobileAdsBannerSize { Banner, FullWidth };
enum class MobileAdsPosition { Top, Bottom };

class MobileAdsBannerView {
 public:
  virtual ~MobileAdsBannerView() = default;

  // Loads an ad into the view; raises onAdLoaded or onAdFailedToLoad later.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Removes the view for good; a second call does nothing.
  virtual void Destroy() = 0;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
};

class MobileAdsInterstitial {
 public:
  virtual ~MobileAdsInterstitial() = default;

  // Raises onAdLoaded or onAdFailedToLoad later.
  virtual void LoadAd(const AdRequest& request) = 0;
  // True once loaded and not yet shown.
  virtual bool IsLoaded() const = 0;
  // Covers the screen; raises onAdClosed when the user closes it.
  virtual void Show() = 0;
  // Releases it; a second call does nothing.
  virtual void Destroy() = 0;

  std::function<void()> onAdClosed;
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
};

class MobileAdsSdk {
 public:
  virtual ~MobileAdsSdk() = default;

  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<MobileAdsBannerView> CreateBannerView(const std::string& adUnitId,
                                                                MobileAdsBannerSize size,
                                                                MobileAdsPosition position) = 0;
  virtual std::shared_ptr<MobileAdsInterstitial> CreateInterstitial(
      const std::string& adUnitId) = 0;
};
