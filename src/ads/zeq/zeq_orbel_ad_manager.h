#pragma once
// The ad scheduler: decides per placement key whether a request shows an ad now, later or
// not at all, drives the native bridge and routes its reports to the actions of the requests.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/zeq/ad_data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace ZEQAdManager {

class ZEQBridge;

using Action = std::function<void()>;

class ZEQOrbelAdManager : public engine::Component {
 public:
  // The live scheduler, or none.
  static ZEQOrbelAdManager* Instance() { return instance_; }
  // Did the back key go down this frame? None: Backspace or Escape on the keyboard.
  static inline std::function<bool()> backKeyDown;
  // The back key went down with no panel to close and no native side to ask about quitting
  // (what ZEQGlobal::BackKeyWithoutNative hands out).
  static engine::Signal<>& BackKeyWithoutNative();

  Channel channel = Channel::NONE;
  bool isLoad = false;
  std::vector<std::shared_ptr<ZEQShowAD>> showAdList;
  std::vector<std::unique_ptr<AdData>> adParam;
  std::map<int, Action> rewardCompleteDict;
  std::map<int, Action> rewardFailDict;
  std::map<int, bool> rewardReadyDict;
  std::map<int, Action> nativeInterstitialCloseDict;
  std::map<int, Action> nativeInterstitialClosePauseDict;
  std::map<int, Action> interstitialCloseDict;
  std::map<int, Action> interstitialClosePauseDict;
  bool isTest = false;
  bool isRefresh = false;
  std::pair<std::string, bool> showBannerAble;
  std::shared_ptr<ZEQShowAD> bannerParam;
  float setBannerIntervalTime = 30.0f;
  float timer = 0.0f;
  std::map<std::string, int> intervalPool;
  std::map<std::string, std::shared_ptr<ZEQShowAD>> adParamPool;
  std::map<std::string, float> CDTimePool;
  std::map<std::string, float> adRefreshPool;
  std::map<std::string, ZEQType::Ads> adInitPool;
  ZEQOrbelAdEditor adEditor;
  bool testAds = false;
  bool isLog = false;
  bool isSceneRefresh = false;
  std::vector<std::shared_ptr<ZEQShowAD>> sceneBanners;
  ZEQBridge* zeqBridge = nullptr;
  bool isPause = false;
  engine::Ref<engine::GameObject> zeqToolsObj;
  std::vector<std::string> msgArr;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Entry point of every placement request; the failure action is not used.
  void ShowAD(const std::string& key, Action completion = {}, Action failure = {});
  void ShowAdData(const std::string& key, Action completion);
  engine::Routine DelayTimeAd(float seconds, std::shared_ptr<ZEQShowAD> record, Action completion);
  void RequestAd(std::shared_ptr<ZEQShowAD> record, int param, Action completion);
  void ShowRewardVideo(int param, Action completion, bool waterfall);

  const std::pair<std::string, bool>& ShowBannerAble() const { return showBannerAble; }
  void ShowBannerAble(std::pair<std::string, bool> value);

  bool IsRewardAdAvaliable(const std::string& key) const;

  // Bridge reports, with the unit's param as decimal text.
  void RewardVideo(const std::string& param);
  void RewardFailVideo(const std::string& param);
  void RewardIsReady(const std::string& param);
  void InterstitialClose(const std::string& param);
  void NativeInterstitialClose(const std::string& param);
  void NativeBannerClose(const std::string& param);
  void NativePatchClose(const std::string& param);

  void ShowToast(const std::string& text, int fontSize = 70);
  void ShowMoreGame();

  template <class T>
  void ShowLog(const T& value) const {
    if (isLog) engine::Log::Debug(engine::Str("zeq:::", value));
  }

  // Placement configuration.
  void InitAdParam();
  void InitAd(InitAdType adType, const std::string& adId, const std::string& openId, int param,
              int limit, const std::string& style);
  void CreateZEQShowAD(const AdData& asset, int direction);
  std::shared_ptr<ZEQShowAD> SearchAdParam(const std::string& key) const;
  static std::shared_ptr<ZEQShowAD> GetZEQShowAd(const ZEQShowAD& record);

 private:
  // Pausing ads: Pause counts a pausing show of the unit and answers its resume action.
  Action Pause(int param);
  void FileResume(std::map<int, Action>& pauses, int param, Action resume);
  void ResumeAfterClose(std::map<int, Action>& pauses, int param);
  void CloseBannerOf(const ZEQShowAD& banner);
  // Escape or Backspace: closes the top panel, or asks about quitting.
  void OnBackKey();
  void OnSceneLoaded(const std::string& scene);
  static std::optional<int> ParamOf(const std::string& text);

  static inline ZEQOrbelAdManager* instance_ = nullptr;
  std::map<int, int> pausedBy_;  // pausing shows on screen, by unit
  float scaleBeforePause_ = 1.0f;
  int sceneLoadedConnection_ = 0;
  engine::Ref<ZEQBridge> bridgeRef_;
  std::vector<std::pair<engine::Signal<const std::string&>*, int>> bridgeConnections_;
};

// Runs once at program start, before the first scene: creates the scheduler.
class ZEQInit {
 public:
  static inline bool isInit = false;
  // The channel chosen for this run (--channel); the settings asset's when none.
  static inline std::optional<Channel> channel;
  static void AdManageInit();
};

// Registers the stored templates "ZEQOrbelAdMananger", "ZEQAdBridge" and "ZEQTools" when they
// are not there yet.
void RegisterZEQTemplates();

}  // namespace ZEQAdManager
