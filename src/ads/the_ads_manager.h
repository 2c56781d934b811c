#pragma once
// The game's own, channel-independent ad facade. Ads are shown by the channel layer, never
// here: every call that would talk to an ad network does nothing. Once a rewarded video has
// been watched, the screens hand its purpose over and the facade opens the reward note that
// pays it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/core/single_instance.h"

namespace ads_manager_names {
#define ARROWDUEL_REWARED_VIDEO_MEMBERS(X) \
  X(Null) X(free_gem) X(gift_1) X(gift_2) X(gift_3) X(gift_4) X(continue_game) X(x2_giftcoin)
NAMED_ENUM(REWARED_VIDEO, ARROWDUEL_REWARED_VIDEO_MEMBERS)
}  // namespace ads_manager_names

class TheAdsManager : public engine::Component, public engine::SingleInstance<TheAdsManager> {
 public:
  using REWARED_VIDEO = ads_manager_names::REWARED_VIDEO;
  using AdsEvent = std::function<void()>;

  // Switches for outside ad networks and their identifiers: kept as settings, read by nothing.
  bool bShowAdmobAds = false, bShowOrbelAds = false, bTestAdsAdmob = false;
  bool bJustShowAsIn30s = false;
  // Real seconds the recent-ad flag stays up (more than its name says).
  const engine::WaitForSecondsRealtime _wait30s{40.0f};
  std::string strTestDeviceAdmob, strAdmobAppID, strAdmobBannderID, strAdmobInterstitialID,
      strAdmobRewardedVideoID;
  std::string strOrbelAdsID;
  engine::Signal<> OnVideoAdsReady;  // never raised by the facade itself
  bool bIsInit = false, isShowingBannger = false;
  REWARED_VIDEO eRewaredVideo = REWARED_VIDEO::Null;
  bool bShowOneTime = false;

  // Opens the note popup with a reward's name as its content (none for no reward), so that
  // confirming it pays. The note sets it as the program starts (screens/popups/note.cpp);
  // without it a watched video opens nothing.
  static inline void (*OpenRewardNote)(std::string_view content) = nullptr;

  // An ad was shown recently. Raising it starts a reset 40 real seconds later.
  bool JUST_SHOW_ADS_IN_30s() const { return bJustShowAsIn30s; }
  void JUST_SHOW_ADS_IN_30s(bool value);
  void PostEvent_OnVideoAdsReady() { OnVideoAdsReady.Emit(); }

  void Init() {}
  // No video or interstitial of the facade's own is ever ready; the channel layer offers them.
  bool isReadyInterstitial_Admob() const { return false; }
  bool isReadyRewardedVideo_Admob() const { return false; }
  bool isReadyRewardedVideoAd() const { return false; }
  void RequestBanner() {}
  void ShowBanner() {}
  void HideBanner() {}
  void RequestInterstitial() {}
  void ShowInterstitial() {}
  void RequestRewardedVideo() {}
  void ShowOrbelAds() {}
  void HandleOnAdClosed(const void* sender, const std::string& args) { (void)sender, (void)args; }
  void HandleRewardBasedVideoClosed(const void* sender, const std::string& args) {
    (void)sender, (void)args;
  }
  // Waits the delay in real time and shows nothing.
  void ShowInterstitiall(float delay);
  void ShowRewardedVideo_Admob(REWARED_VIDEO _reward);
  void ShowRewardedVideo_Orbel(REWARED_VIDEO _reward);
  // After a completed video: 0.5 s of real time later the note popup opens with the purpose
  // as its content, so confirming it pays the reward.
  void WatchRewardedVideo(REWARED_VIDEO _reward);
  // Has no effect: full-screen ads come from the channel layer's placements.
  void ShowFullAds();
  // The first call of the run asks for a full-screen ad; later calls do nothing.
  void ShowFullAdsOneTimeInGame();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine IeResetJustShowAd();
  engine::Routine IEShowInterstitial(float delay);
  engine::Routine IeVideoAdsSeccefull(REWARED_VIDEO _reward);
};

// Makes the facade of the run unless it is there.
void StartAdsFacade();
