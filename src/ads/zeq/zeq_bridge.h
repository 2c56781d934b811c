#pragma once
// The only place the ad layer talks to the channel's native code: Java method calls out,
// JSON reports in (sent to the object "SDKManager").
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace ZEQAdManager {

// One native report: {"type": ..., "param": ..., "msg": ...}.
struct CallBackInfo {
  std::string type;
  std::string param;
  std::string msg;
};

class ZEQBridge : public engine::Component {
 public:
  using Event = engine::Signal<const std::string&>;

  struct param {
    std::string adid;
    std::string openid;
  };

  bool isLoad = false;
  bool isRequestReward = false;
  bool isComplete = false;

  Event RewardCompleteCallBack;
  Event RewardFailCallBack;
  Event IsRewardAdAvaliable;
  Event NativeBannerCloseCallBack;
  Event NativeInterstitialCloseCallBack;
  Event NativePatchCloseCallBack;
  Event InterstitialCloseCallBack;
  Event ShowToast;

  void Awake() override;

  // Registrations (once per unit at start-up).
  void InitBanner(const std::string& adId, const std::string& openId, int param, int limit);
  void InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
  void InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit);
  void InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param,
                                int limit);
  void InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit);
  void InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit);
  void InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit);
  void InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit);
  void InitFallsBanner(const std::string& adId, int param, int limit);
  void InitFallsInterstitial(const std::string& adId, int param, int limit);
  void InitFallsRewardVideo(const std::string& adId, int param, int limit);
  void InitFallsFloatIconAd(const std::string& adId, int param, int limit);
  void InitFallsPatch(const std::string& adId, int param, int limit);

  // Placement actions, by unit handle.
  void ShowBanner(int param);
  void CloseBanner(int param);
  void ShowNativeBanner(int param);
  void CloseNativeBanner(int param);
  void ShowInterstitialAd(int param);
  void ShowNativeInterstitialAd(int param);
  void CloseNativeInterstitialAd(int param);
  void ShowNativePatch(int param);
  void CloseNativePatch(int param);
  void ShowSpecAd(int param);
  void ShowFullVideo(int param);
  void ShowRewardVideo(int param);
  void ShowFallsBanner(int param);
  void CloseFallsBanner(int param);
  void ShowFallsInterstitial(int param);
  void ShowFallsRewardVideo(int param);
  void ShowFallsIcon(int param);
  void CloseFallsIcon(int param);
  void ShowFallsPatch(int param);
  void CloseFallsPatch(int param);
  void MoreGame();
  void OnQuitGame();
  // The native side's answers; empty texts where it answers nothing (or there is none).
  param getWaterFallSetting(int type);

  // Reports from the native side.
  void onAdReady(const std::string& json);
  void onAdComplete(const std::string& json);
  void onAdClose(const std::string& json);
  void onAdFailed(const std::string& json);
  void onAdShow(const std::string& json);
  void onAdClick(const std::string& json);

  // Decodes a report. type is text; param is decimal text or a whole JSON number (taken as
  // its decimal text); msg is optional and of any kind. Anything else: none (and the reason
  // in error).
  static std::optional<CallBackInfo> Decode(std::string_view json, std::string& error);
  // The toast shown when a requested rewarded video fails, in the system's language.
  static std::string RewardFailedText();

 private:
  std::optional<CallBackInfo> Read(const char* method, const std::string& json);
};

}  // namespace ZEQAdManager
