#pragma once
// The game's side of the channel ad layer: a request hook the screens call with an ad type,
// a placement code and a description (it does nothing), the victories counted by the result
// screens, and the native callbacks, of which a completed video pays the reward its purpose
// text names.
#include <string>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"

namespace sdk_manager_names {
#define ARROWDUEL_AD_TYPE_MEMBERS(X)                                                          \
  X(Null)                                                                                     \
  X(ShowBanner)                                                                               \
  X(CloseBanner) X(ShowNativeBanner) X(CloseNativeBanner) X(ShowInterstitialAd) X(ShowReward) \
      X(ShowFullScreenVideo) X(ShowNativeInterstitialAd) X(ShowSplashAd)
NAMED_ENUM(AdType, ARROWDUEL_AD_TYPE_MEMBERS)
}  // namespace sdk_manager_names
using AdType = sdk_manager_names::AdType;

struct callBackInfo {
  std::string type, param, msg;
};

class SDKManager : public engine::Component {
 public:
  // The one adapter; made bare (on no scene object) when there is none yet. An adapter on a
  // scene object made while one exists removes itself.
  static SDKManager* GetInstance();

  std::string symbol;
  int winCount = 0;
  std::string videoState;
  float backButtonCooldown = 0.0f;

  void AdShowRequest_Orbel(int Type, int param, const std::string& des) {
    (void)Type, (void)param, (void)des;
  }

  void onAdShow(const std::string& text);
  void onAdClose(const std::string& text);
  void onAdClick(const std::string& text);
  void onAdComplete(const std::string& text);

  void Awake() override;
  void OnDestroy() override;
};
