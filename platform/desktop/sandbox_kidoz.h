#pragma once
// A "kidoz" SDK of our own for the desktop program: one interstitial that loads through
// SandboxAdContext and shows as a labelled test ad. The security token is never logged.

#include "platform/desktop/sandbox_ad_context.h"
#include "platform/kidoz.h"

class SandboxKidoz : public KidozSdk {
 public:
  explicit SandboxKidoz(SandboxAdContext& context) : context(context) {}

  void Initialize(const std::string& publisherId, const std::string& securityToken) override;
  void LoadInterstitial(bool autoShow) override;
  void ShowInterstitial() override;

 private:
  SandboxAdContext& context;
  bool initialized = false;
  bool loading = false;
  bool ready = false;
};
