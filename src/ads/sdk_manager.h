#pragma once
// The game's side of the channel ad layer: a request hook the screens call with an ad type,
// a placement code and a description (it does nothing), the victories counted by the result
// screens, and the native callbacks, of which a completed video pays the reward its purpose
// text names. The adapter sits on the object the native side reports to ("SDKManager", the
// bridge's), so it hears the same reports as the bridge.
#include <string>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace sdk_manager_names {
#define ARROWDUEL_AD_TYPE_MEMBERS(X)                                              \
  X(Null)                                                                         \
  X(ShowBanner)                                                                   \
  X(CloseBanner)                                                                  \
  X(ShowNativeBanner)                                                             \
  X(CloseNativeBanner) X(ShowInterstitialAd) X(ShowReward) X(ShowFullScreenVideo) \
      X(ShowNativeInterstitialAd) X(ShowSplashAd)
NAMED_ENUM(AdType, ARROWDUEL_AD_TYPE_MEMBERS)
}  // namespace sdk_manager_names
using AdType = sdk_manager_names::AdType;

struct callBackInfo {
  std::string type, param, msg;
};

class SDKManager : public engine::Component {
 public:
  // The object the native side's reports are addressed to.
  static constexpr const char* kObjectName = "SDKManager";

  // The one adapter. When there is none yet it is made on the reports' object if that
  // exists, else bare (on no scene object, where no report reaches it).
  static SDKManager* GetInstance();

  std::string symbol;
  int winCount = 0;        // victories left for the next level; only grows
  std::string videoState;  // purpose text of the video under way; a completion clears it
  static inline bool IsComplete = false;
  float backButtonCooldown = 0.0f;
  float backButtonTimer = 0.0f;
  bool backButtonPressed = false;

  void AdShowRequest_Orbel(int Type, int param, const std::string& des) {
    (void)Type, (void)param, (void)des;
  }
  // Would call the Java method on the activity the adapter holds; it holds none.
  void InitializeAds(const std::string& Method, const std::string& adId, const std::string& openId,
                     int param, int limit);
  void start() {}
  void ShowB() {}
  void Quit_Orbel() {}

  void onAdReady(const std::string& text) { (void)text; }
  void onAdFailed(const std::string& text) { (void)text; }
  void onAdShow(const std::string& text);
  void onAdClose(const std::string& text);
  void onAdClick(const std::string& text);
  void onAdComplete(const std::string& text);

  void Awake() override;
  void OnDestroy() override;
};

// Asks for the start-up placement "sf" on its first frame, once a run (on a channel build
// whose player has not agreed to its terms yet, once they agree): it survives scene changes,
// and a second one removes itself before asking.
class sdk_manager : public engine::Component {
 public:
  static sdk_manager* instance();

  // A button may be bound to it: asks for the placement "ins2".
  void MainBtn_in();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine IeStartUpAd();
  bool _duplicate = false;
};

// At start-up, once the ad layer is up: the adapter on the reports' object (made when the
// layer made none) and the start-up object that asks for "sf".
void StartChannelAdapter();
