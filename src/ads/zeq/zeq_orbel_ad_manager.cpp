#include "ads/zeq/zeq_orbel_ad_manager.h"

#include <charconv>

#include "ads/zeq/zeq_bridge.h"
#include "ads/zeq/zeq_tools.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/ui/input.h"

namespace ZEQAdManager {
namespace {

// Types that may freeze the game. For each of them RequestAd has to file the resume with
// FileResume, since a close report is what ends the freeze; a type added here without that would
// leave the game at time scale 0.
bool IsInterstitialKind(ShowAdType t) {
  switch (t) {
    case ShowAdType::showInterstitialAd:
    case ShowAdType::showInterstitialVideoAd:
    case ShowAdType::showNativeInterstitialAd:
    case ShowAdType::showNativeInterstitialTemplate:
    case ShowAdType::showFallsInterstitial:
      return true;
    default:
      return false;
  }
}

// Actions that a close record performs too.
bool AlsoOnClose(ShowAdType t) {
  // For a type not listed, a close record does no more than stop the re-show named by its
  // removeKey.
  switch (t) {
    case ShowAdType::showBanner:
    case ShowAdType::closeBanner:
    case ShowAdType::showNativeBanner:
    case ShowAdType::showNativeBannerTemplate:
    case ShowAdType::closeNativeBanner:
    case ShowAdType::closeNativeBannerTemplate:
    case ShowAdType::showFallsBanner:
    case ShowAdType::closeFallsBanner:
    case ShowAdType::showFallsInterstitial:
    case ShowAdType::showFallsRewardVideo:
    case ShowAdType::showFallsFloat:
    case ShowAdType::closeFallsFloat:
    case ShowAdType::showFallsPatch:
    case ShowAdType::closeFallsPatch:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- creation ----------------------------------------------------------------

void ZEQOrbelAdManager::Awake() {
  // A second manager removes itself before touching any shared state. instance_ still names the
  // first one, which is why OnDestroy of the duplicate changes nothing.
  if (isLoad || (instance_ && instance_ != this)) {
    engine::Destroy(&gameObject());
    return;
  }
  isLoad = true;
  instance_ = this;
  engine::World& world = engine::World::Get();
  world.DontDestroyOnLoad(&gameObject());

  // These settings are copied before InitAdParam runs, because channel selects which ad assets are
  // loaded.
  channel = adEditor.channel;
  isRefresh = adEditor.isRefresh;
  setBannerIntervalTime = adEditor.setBannerIntervalTime;
  isTest = adEditor.isTest;
  testAds = adEditor.testAds;
  isLog = adEditor.isLog;
  ShowLog(engine::Str("current version ", ZEQConfig::ZEQConfig::Version));

  RegisterZEQTemplates();
  if (auto* t = world.LoadTemplate("ZEQAdBridge")) {
    engine::GameObject* obj = world.Instantiate(*t);
    zeqBridge = obj ? obj->GetComponent<ZEQBridge>() : nullptr;
    bridgeRef_ = zeqBridge;
  }
  if (zeqBridge)
    bridgeConnections_.emplace_back(
        &zeqBridge->ShowToast,
        zeqBridge->ShowToast.Connect([this](const std::string& s) { ShowToast(s); }));

  if (auto* t = world.LoadTemplate("ZEQTools")) zeqToolsObj = world.Instantiate(*t);
  // Toasts requested before the tools object existed were queued in msgArr by ShowToast and are
  // shown now.
  if (zeqToolsObj)
    for (auto& msg : msgArr)
      if (auto* tools = zeqToolsObj->GetComponent<ZEQTools>()) tools->ShowToast(msg, 70);

  if (zeqBridge) {
    // Stores the signal's address with the connection id, so OnDestroy can disconnect handlers
    // that capture this.
    auto hook = [this](ZEQBridge::Event& e, void (ZEQOrbelAdManager::*fn)(const std::string&)) {
      bridgeConnections_.emplace_back(
          &e, e.Connect([this, fn](const std::string& p) { (this->*fn)(p); }));
    };
    hook(zeqBridge->RewardCompleteCallBack, &ZEQOrbelAdManager::RewardVideo);
    hook(zeqBridge->RewardFailCallBack, &ZEQOrbelAdManager::RewardFailVideo);
    hook(zeqBridge->NativeInterstitialCloseCallBack, &ZEQOrbelAdManager::NativeInterstitialClose);
    hook(zeqBridge->NativeBannerCloseCallBack, &ZEQOrbelAdManager::NativeBannerClose);
    hook(zeqBridge->NativePatchCloseCallBack, &ZEQOrbelAdManager::NativePatchClose);
    hook(zeqBridge->InterstitialCloseCallBack, &ZEQOrbelAdManager::InterstitialClose);
    hook(zeqBridge->IsRewardAdAvaliable, &ZEQOrbelAdManager::RewardIsReady);
  }

  // Has to follow the creation of the bridge: InitAd registers a unit natively through bridgeRef_,
  // and without it just fills adInitPool.
  InitAdParam();
  sceneLoadedConnection_ =
      world.sceneLoaded.Connect([this](const std::string& scene) { OnSceneLoaded(scene); });
  // Test hooks for the desktop imitation: it reports its closes by message.
  RegisterMessage("NativeInterstitialClose",
                  [this](const std::string& p) { NativeInterstitialClose(p); });
}

void ZEQOrbelAdManager::OnDestroy() {
  // A duplicate destroyed in Awake must not clear the pointer to the manager in use.
  if (instance_ != this) return;
  instance_ = nullptr;
  engine::World::Get().sceneLoaded.Disconnect(sceneLoadedConnection_);
  // The bridge may already be gone when the whole world is cleared.
  if (ZEQBridge* b = bridgeRef_.get()) {
    (void)b;
    // The stored event pointers point into the bridge object, so they may be followed only while
    // the bridge is alive.
    for (auto& [event, id] : bridgeConnections_) event->Disconnect(id);
  }
  bridgeConnections_.clear();
  zeqBridge = nullptr;
}

// ---- requests ------------------------------------------------------------------

void ZEQOrbelAdManager::ShowAD(const std::string& key, Action completion, Action) {
  // Without a channel there is no ad to wait for, so the completion runs at once, inside this
  // call, and the game's flow goes on.
  if (channel == Channel::NONE) {
    if (completion) completion();
    return;
  }
  ShowAdData(key, std::move(completion));
}

void ZEQOrbelAdManager::ShowAdData(const std::string& key, Action completion) {
  std::shared_ptr<ZEQShowAD> copy;
  // The first request for a key files a private copy of its configured record. Later requests
  // reuse that copy, which is how changes to isFirst, isInterval and isCD last from call to call
  // while showAdList keeps the configured values.
  if (auto it = adParamPool.find(key); it != adParamPool.end()) {
    copy = it->second;
  } else {
    copy = SearchAdParam(key);
    if (!copy) {
      ShowLog("error!!!!! the key is null");
      return;
    }
    copy->key = key;
    adParamPool[key] = copy;
  }

  // Closing skips the lock, the interval and the configured delay. It still goes through the
  // coroutine, so it takes effect on the next frame.
  if (copy->isClose) {
    StartCoroutine(DelayTimeAd(0, copy, std::move(completion)));
    return;
  }
  // A countdown already running is left alone, so repeated shows don't postpone the re-show. After
  // a close has erased it, the next show starts it again.
  if (copy->isRefresh && !adRefreshPool.count(key)) adRefreshPool[key] = copy->refreshTime;

  // Unless the record starts with isFirst set, the first request shows nothing and just arms the
  // counters. With interval 3 the count is filed as 2, requests two and three bring it to 0, and
  // request four shows the ad. The count then restarts at 3, so three requests are skipped before
  // the next show.
  if (!copy->isFirst) {
    ShowLog("lock for first");
    copy->isFirst = true;
    if (copy->isInterval) {
      ShowLog("lock!!! , number of intervals - 1.");
      if (!intervalPool.count(key)) intervalPool[key] = copy->interval - 1;
    }
    if (copy->isCD) {
      ShowLog("lock!!!，open timekeeper");
      CDTimePool[key] = static_cast<float>(copy->CDTime);
    }
    return;
  }

  float delay = copy->isDealyTime ? static_cast<float>(copy->delayTime) : 0.0f;
  if (copy->isInterval) {
    auto it = intervalPool.find(key);
    if (it != intervalPool.end() && it->second != 0) {
      ShowLog("lock!!! , number of intervals - 1.");
      --it->second;
      return;
    }
    if (it != intervalPool.end()) {
      ShowLog("unlock!!! , show advertisement.");
      // stopInterval makes the interval apply once: after the first show that waited for its
      // count, later requests go straight to the plain delay below. A show that found no count
      // filed leaves the interval on.
      if (copy->stopInterval) copy->isInterval = false;
    }
    StartCoroutine(DelayTimeAd(delay, copy, std::move(completion)));
    // The count restarts when the show is scheduled, even if the cooldown in RequestAd then
    // refuses it.
    intervalPool[key] = copy->interval;
    return;
  }
  StartCoroutine(DelayTimeAd(delay, copy, std::move(completion)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine ZEQOrbelAdManager::DelayTimeAd(float seconds, std::shared_ptr<ZEQShowAD> record,
                                               Action completion) {
  // Game time: a delay does not run down while the game is frozen; even 0 waits a frame.
  if (seconds > 0)
    co_await engine::WaitForSeconds(seconds);
  else
    co_await engine::NextFrame();
  // Read before the call: argument evaluation order is unspecified, so record could already be
  // moved from if its param were read in the argument list.
  int param = record ? record->param : 0;
  RequestAd(std::move(record), param, std::move(completion));
}

void ZEQOrbelAdManager::RequestAd(std::shared_ptr<ZEQShowAD> record, int param, Action completion) {
  if (!record) {
    ShowLog("error !!!!!! request losed");
    return;
  }
  const std::string& key = record->key;
  // The cooldown is tested when the ad is about to show, after any delay, not when it was
  // requested. With CDTime 30, a request 10 seconds into the cooldown is refused with 20 left, and
  // its completion is dropped.
  if (!record->isClose && record->isCD) {
    auto it = CDTimePool.find(key);
    if (it != CDTimePool.end() && it->second > 0) {
      ShowLog(engine::Str("存在间隔剩余间隔", it->second, "秒"));
      return;
    }
    ShowLog("无间隔 ，弹出 ，开始计时");
    // Noted before the assignment below, which creates the entry. stopCDTime switches the cooldown
    // off only after a show that found an entry, so a first show without one still starts a
    // cooldown that later requests must respect.
    bool existed = it != CDTimePool.end();
    CDTimePool[key] = static_cast<float>(record->CDTime);
    if (existed && record->stopCDTime) record->isCD = false;
  }
  // Placed ahead of the early return for close records, so a close stops the re-show even when its
  // type has no native close action.
  if (record->isRemoveKey) adRefreshPool.erase(record->removeKey);

  Action resume;
  // The freeze is counted before the native call, and its resume is filed under the same param in
  // the cases below.
  if (!record->isClose && record->isPause && IsInterstitialKind(record->showAdType))
    resume = Pause(param);

  ShowAdType type = record->showAdType;
  // AlsoOnClose decides whether a close record goes on to a native call.
  if (record->isClose && !AlsoOnClose(type)) return;
  ZEQBridge* b = bridgeRef_.get();
  if (!b) return;
  switch (type) {
    case ShowAdType::showBanner:
      b->ShowBanner(param);
      break;
    case ShowAdType::closeBanner:
      b->CloseBanner(param);
      break;
    case ShowAdType::showNativeBanner:
    case ShowAdType::showNativeBannerTemplate:
      b->ShowNativeBanner(param);
      break;
    case ShowAdType::closeNativeBanner:
    case ShowAdType::closeNativeBannerTemplate:
      b->CloseNativeBanner(param);
      break;
    case ShowAdType::showInterstitialAd:
    case ShowAdType::showInterstitialVideoAd:
      // The completion and the resume are filed before the native call, so a close reported during
      // that call already finds them. A newer show of the same unit replaces a completion still
      // waiting.
      interstitialCloseDict[param] = std::move(completion);
      FileResume(interstitialClosePauseDict, param, std::move(resume));
      b->ShowInterstitialAd(param);
      break;
    case ShowAdType::showRewardVideo:
      ShowRewardVideo(param, std::move(completion), false);
      break;
    case ShowAdType::showNativeInterstitialAd:
    case ShowAdType::showNativeInterstitialTemplate:
      nativeInterstitialCloseDict[param] = std::move(completion);
      FileResume(nativeInterstitialClosePauseDict, param, std::move(resume));
      b->ShowNativeInterstitialAd(param);
      break;
    case ShowAdType::showFullVideo:
      b->ShowFullVideo(param);
      break;
    case ShowAdType::showFallsBanner:
      b->ShowFallsBanner(param);
      break;
    case ShowAdType::closeFallsBanner:
      b->CloseFallsBanner(param);
      break;
    case ShowAdType::showFallsInterstitial:
      // Waterfall interstitials share the dictionaries of the native ones, so their close has to
      // arrive through NativeInterstitialClose.
      nativeInterstitialCloseDict[param] = std::move(completion);
      FileResume(nativeInterstitialClosePauseDict, param, std::move(resume));
      b->ShowFallsInterstitial(param);
      break;
    case ShowAdType::showFallsRewardVideo:
      ShowRewardVideo(param, std::move(completion), true);
      break;
    case ShowAdType::showFallsFloat:
      b->ShowFallsIcon(param);
      break;
    case ShowAdType::closeFallsFloat:
      b->CloseFallsIcon(param);
      break;
    case ShowAdType::showFallsPatch:
      b->ShowFallsPatch(param);
      break;
    case ShowAdType::closeFallsPatch:
      b->CloseFallsPatch(param);
      break;
    // These types make no native call; they are listed so that the switch names them explicitly.
    case ShowAdType::showSplashAd:
    case ShowAdType::showNativePatch:
    case ShowAdType::closeNativePatch:
    case ShowAdType::showIcon:
    case ShowAdType::closeIcon:
      break;
  }
}

// Counts open pausing shows per unit and returns the action that undoes one of them. If units 7
// and 9 pause at scale 1, the first call saves 1 and the second leaves it alone. Closing 7 changes
// nothing yet; closing 9 empties pausedBy_ and restores 1. Calling the action once too often is
// harmless, because a missing entry ends it. The scale itself is set to 0 in Update, not here.
Action ZEQOrbelAdManager::Pause(int param) {
  // The scale to come back to is the one before the first of the pausing ads on screen.
  if (pausedBy_.empty()) scaleBeforePause_ = engine::Time::timeScale();
  ++pausedBy_[param];
  isPause = true;
  ShowLog("game pause");
  return [this, param] {
    auto it = pausedBy_.find(param);
    if (it == pausedBy_.end()) return;
    if (--it->second > 0) return;
    pausedBy_.erase(it);
    if (!pausedBy_.empty()) return;
    isPause = false;
    engine::Time::timeScale(scaleBeforePause_);
    ShowLog(engine::Str("game resum : timeScale = ", scaleBeforePause_));
  };
}

void ZEQOrbelAdManager::FileResume(std::map<int, Action>& pauses, int param, Action resume) {
  // A show that does not pause keeps the resume of a pausing show of the unit still up.
  if (resume || !pausedBy_.count(param)) pauses[param] = std::move(resume);
}

void ZEQOrbelAdManager::ResumeAfterClose(std::map<int, Action>& pauses, int param) {
  auto it = pauses.find(param);
  if (it == pauses.end()) return;
  // Copied rather than moved, because the entry may stay filed for another show of the same unit.
  Action resume = it->second;
  // One close ends one pausing show; the resume stays filed while another show of it is up.
  auto open = pausedBy_.find(param);
  // Tested before resume runs, since resume lowers the count. With two open shows of unit 5, the
  // first close sees 2 and keeps the entry; the second sees 1, erases it and lets the game go on.
  if (open == pausedBy_.end() || open->second <= 1) pauses.erase(it);
  if (resume) resume();
}

void ZEQOrbelAdManager::ShowRewardVideo(int param, Action completion, bool waterfall) {
  if (ZEQBridge* b = bridgeRef_.get()) {
    if (waterfall)
      b->ShowFallsRewardVideo(param);
    else
      b->ShowRewardVideo(param);
  }
  // Waits here until RewardVideo gets a report with the same param; a later show of the unit
  // replaces it.
  rewardCompleteDict[param] = std::move(completion);
}

// ---- per frame -----------------------------------------------------------------

void ZEQOrbelAdManager::Update() {
  // Unscaled time keeps cooldowns and re-shows running while the game is frozen at scale 0.
  float real = engine::Time::unscaledDeltaTime();
  for (auto& [key, left] : CDTimePool) {
    left -= real;
    if (left <= 0) left = 0;
  }
  // Pause just sets the flag; the freeze happens here and is imposed again each frame, so game
  // code that changes the time scale during an ad can't undo it.
  if (isPause && engine::Time::timeScale() != 0) engine::Time::timeScale(0);

  // Due keys are gathered first because ShowAdData may add to adRefreshPool, which must not happen
  // while the pool is being walked.
  std::vector<std::string> due;
  for (auto& [key, left] : adRefreshPool) {
    left -= real;
    if (left <= 0) due.push_back(key);
  }
  for (auto& key : due) {
    auto it = adRefreshPool.find(key);
    if (it == adRefreshPool.end()) continue;
    auto filed = SearchAdParam(key);
    // The countdown restarts before the show, so ShowAdData finds the key present and leaves it.
    // The time comes from the configured record, or is 0 if the key has none.
    it->second = filed ? static_cast<float>(filed->refreshTime) : 0.0f;
    // A re-show takes the ordinary path, so the first-request lock, the interval and the cooldown
    // can hold it back like a request from the game.
    if (channel != Channel::NONE) ShowAdData(key, {});
  }

  // When backKeyDown is set it replaces the keyboard test altogether.
  bool back = backKeyDown ? backKeyDown()
                          : engine::Input::GetKeyDown(engine::KeyCode::Backspace) ||
                                engine::Input::GetKeyDown(engine::KeyCode::Escape);
  if (back) OnBackKey();

  timer += real;
  // Apart from the per-key re-shows above, the current banner is requested again every
  // setBannerIntervalTime real seconds. It goes directly to RequestAd, so the interval count and
  // the delay don't apply, but a cooldown does. The timer restarts even when no banner is wanted.
  if (isRefresh && timer >= setBannerIntervalTime) {
    timer = 0;
    if (showBannerAble.second && bannerParam) RequestAd(bannerParam, bannerParam->param, {});
  }
}

void ZEQOrbelAdManager::OnBackKey() {
  // An open panel takes the key first, as a dialog on the device does.
  ZEQTools* tools = zeqToolsObj ? zeqToolsObj->GetComponent<ZEQTools>() : nullptr;
  if (tools && tools->CloseTopPanel()) return;
  ZEQBridge* b = bridgeRef_.get();
  if (b && engine::JavaBridge::activity())
    b->OnQuitGame();
  else
    BackKeyWithoutNative().Emit();
}

engine::Signal<>& ZEQOrbelAdManager::BackKeyWithoutNative() {
  static engine::Signal<> signal;
  return signal;
}

// ---- banners -------------------------------------------------------------------

void ZEQOrbelAdManager::CloseBannerOf(const ZEQShowAD& banner) {
  // Off the device the desktop imitation stands in for the native banner.
  if (!engine::JavaBridge::activity()) {
    // The imitation is optional, so its object is looked for before it is sent a message.
    if (engine::World::Get().Find("ZEQTestAds"))
      engine::World::Get().SendMessage("ZEQTestAds", "CloseNativeBanner", "");
    return;
  }
  ZEQBridge* b = bridgeRef_.get();
  if (!b) return;
  switch (banner.showAdType) {
    case ShowAdType::showNativeBanner:
      b->CloseNativeBanner(banner.param);
      break;
    case ShowAdType::showFallsBanner:
      b->CloseFallsBanner(banner.param);
      break;
    default:
      b->CloseBanner(banner.param);
      break;
  }
}

void ZEQOrbelAdManager::ShowBannerAble(std::pair<std::string, bool> value) {
  // The wish is stored before any check, so Update sees a switch to hidden even when the key has
  // no record.
  showBannerAble = std::move(value);
  if (!isRefresh) return;
  auto record = SearchAdParam(showBannerAble.first);
  if (!record) return;
  if (showBannerAble.second) {
    // Gives the new banner a full interval before its first refresh. The old banner is closed
    // before bannerParam is replaced, while its type and handle are still known.
    timer = 0;
    if (bannerParam) CloseBannerOf(*bannerParam);
    bannerParam = record;
    RequestAd(bannerParam, bannerParam->param, {});
  } else if (bannerParam) {
    // bannerParam stays set after hiding; the false flag in showBannerAble is what keeps Update
    // from requesting it again.
    CloseBannerOf(*bannerParam);
  }
}

void ZEQOrbelAdManager::OnSceneLoaded(const std::string& scene) {
  if (!isRefresh) return;
  auto banners = sceneBanners;  // the switch may not change the list, but stay safe
  for (auto& b : banners)
    if (b->sceneName == scene) ShowBannerAble({b->key, true});
}

// ---- reports -------------------------------------------------------------------

std::optional<int> ZEQOrbelAdManager::ParamOf(const std::string& text) {
  int value = 0;
  // The whole text must be one decimal int. "12" gives 12, while an empty text, "12a", " 12" and a
  // number too large for int give none, and the report is then ignored.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {
// Runs and removes the action filed under param, if any.
bool RunOnce(std::map<int, Action>& dict, int param) {
  auto it = dict.find(param);
  if (it == dict.end()) return false;
  // Taken out and erased before it runs, so an action that files a new one under the same param
  // doesn't have it erased afterwards. An empty action still counts as found.
  Action action = std::move(it->second);
  dict.erase(it);
  if (action) action();
  return true;
}
}  // namespace

void ZEQOrbelAdManager::RewardVideo(const std::string& text) {
  if (auto p = ParamOf(text)) RunOnce(rewardCompleteDict, *p);
}

void ZEQOrbelAdManager::RewardFailVideo(const std::string& text) {
  auto p = ParamOf(text);
  if (p && RunOnce(rewardFailDict, *p)) rewardReadyDict[*p] = false;
}

void ZEQOrbelAdManager::RewardIsReady(const std::string& text) {
  if (auto p = ParamOf(text)) rewardReadyDict[*p] = true;
}

void ZEQOrbelAdManager::InterstitialClose(const std::string& text) {
  auto p = ParamOf(text);
  if (!p) return;
  // The completion runs while the pause is still held; the time scale comes back afterwards, once
  // no other pausing show is open.
  RunOnce(interstitialCloseDict, *p);
  ResumeAfterClose(interstitialClosePauseDict, *p);
}

void ZEQOrbelAdManager::NativeInterstitialClose(const std::string& text) {
  auto p = ParamOf(text);
  if (!p) return;
  // Serves native and waterfall interstitials alike, as both file their completions in this
  // dictionary.
  RunOnce(nativeInterstitialCloseDict, *p);
  ResumeAfterClose(nativeInterstitialClosePauseDict, *p);
}

void ZEQOrbelAdManager::NativeBannerClose(const std::string&) {}
void ZEQOrbelAdManager::NativePatchClose(const std::string&) {}

bool ZEQOrbelAdManager::IsRewardAdAvaliable(const std::string& key) const {
  auto record = SearchAdParam(key);
  if (!record) return false;
  // Readiness belongs to the unit, not to the key, so placements that share a handle become
  // available together.
  auto it = rewardReadyDict.find(record->param);
  return it != rewardReadyDict.end() && it->second;
}

void ZEQOrbelAdManager::ShowToast(const std::string& text, int fontSize) {
  ZEQTools* tools = zeqToolsObj ? zeqToolsObj->GetComponent<ZEQTools>() : nullptr;
  if (!tools) {
    msgArr.push_back(text);
    return;
  }
  tools->ShowToast(text, fontSize);
}

void ZEQOrbelAdManager::ShowMoreGame() {
  if (ZEQBridge* b = bridgeRef_.get()) b->MoreGame();
}

// ---- configuration -------------------------------------------------------------

void ZEQOrbelAdManager::InitAdParam() {
  ShowLog(engine::Str("current channel:", ZEQType::ToString(channel)));
  adParam = LoadAdAssets(channel);
  for (auto& asset : adParam) {
    if (asset->adId.empty()) ShowLog("error adid is null");
    InitAdType t = asset->adType;
    // Waterfall units of these three types are registered for every asset, even when the id is
    // already known. Other assets register when their id, type or openId differs from what the
    // pool holds. If two such assets match, with params 3 and 8, the second takes 3 and both
    // answer to the same reports.
    bool waterfallPair = t == InitAdType::initFallsBanner ||
                         t == InitAdType::initFallsInterstitial ||
                         t == InitAdType::initFallsRewardVideo;
    auto it = adInitPool.find(asset->adId);
    if (waterfallPair || it == adInitPool.end() || it->second.adType != t ||
        it->second.openId != asset->openId)
      InitAd(t, asset->adId, asset->openId, asset->param, asset->limit, asset->style);
    else
      asset->param = it->second.param;  // the unit is registered: share its handle
    // One asset can yield two records, one per key: direction 0 closes and 1 shows. They are made
    // after the handle is settled, so a shared one is already in the asset.
    if (!asset->closeKey.empty()) CreateZEQShowAD(*asset, 0);
    if (!asset->showKey.empty()) CreateZEQShowAD(*asset, 1);
  }
}

void ZEQOrbelAdManager::InitAd(InitAdType adType, const std::string& adId,
                               const std::string& openId, int param, int limit,
                               const std::string& style) {
  // Filed before the bridge test, so handles are shared even without a bridge. The pool is keyed
  // by adId alone: a later registration of the same id replaces the entry that following assets
  // are compared with.
  adInitPool[adId] = ZEQType::Ads{param, adType, openId};
  ZEQBridge* b = bridgeRef_.get();
  if (!b) return;
  bool is4399 = channel == Channel::P_4399;
  switch (adType) {
    case InitAdType::initBanner:
      b->InitBanner(adId, openId, param, limit);
      break;
    case InitAdType::initInterstitialAd:
      b->InitInterstitialAd(adId, openId, param, limit);
      break;
    case InitAdType::initNativeBanner:
      // The template style and the ad id travel in one string: style "2" and id "88" give
      // "NativeBanner2_88".
      b->InitNativeBanner("NativeBanner" + style + "_" + adId, openId, param, limit);
      break;
    case InitAdType::initNativeInterstitialAd:
      b->InitNativeInterstitialAd("NativeStyle" + style + "_" + adId, openId, param, limit);
      break;
    case InitAdType::initRewardVideo:
      b->InitRewardVideo(adId, openId, param, limit);
      break;
    case InitAdType::initNativePatch:
    case InitAdType::initIcon:
    case InitAdType::initFullVideo:
      break;
    case InitAdType::initNativeInterstitialTemplate:
      // On P_4399 the id goes out bare; the other channels get the "templet_" prefix, which tells
      // a template unit from a plain one registered through the same call.
      b->InitNativeInterstitialAd(is4399 ? adId : "templet_" + adId, openId, param, limit);
      break;
    case InitAdType::initNativeBannerTemplate:
      b->InitNativeBanner(is4399 ? adId : "templet_" + adId, openId, param, limit);
      break;
    case InitAdType::initInterstitialVideoAd:
      b->InitInterstitialAd("video_" + adId, openId, param, limit);
      break;
    case InitAdType::initFallsBanner:
      b->InitFallsBanner(adId, param, limit);
      break;
    case InitAdType::initFallsInterstitial:
      b->InitFallsInterstitial(adId, param, limit);
      break;
    case InitAdType::initFallsRewardVideo:
      b->InitFallsRewardVideo(adId, param, limit);
      break;
    case InitAdType::initFallsFloat:
      b->InitFallsFloatIconAd(adId, param, limit);
      break;
    case InitAdType::initFallsPatch:
      b->InitFallsPatch(adId, param, limit);
      break;
  }
}

void ZEQOrbelAdManager::CreateZEQShowAD(const AdData& a, int direction) {
  auto r = std::make_shared<ZEQShowAD>();
  r->isClose = direction != 1;
  r->key = direction == 1 ? a.showKey : a.closeKey;
  r->showAdType = ZEQEditorTools::GetTyep(a.adType, direction);
  // Copies just the ZEQPlacementRules part of the asset, which leaves the key, direction and type
  // set above in place.
  static_cast<ZEQPlacementRules&>(*r) = a;
  if (!r->isClose) {
    if (r->isBannerRefreshForScene) sceneBanners.push_back(r);
  } else if (a.isRefresh) {
    // Closing a re-showing placement stops its re-show.
    r->isRemoveKey = true;
    // The close record remembers the show key because adRefreshPool is keyed by it; RequestAd
    // erases that entry when the close runs.
    r->removeKey = a.showKey;
  }
  showAdList.push_back(r);
}

std::shared_ptr<ZEQShowAD> ZEQOrbelAdManager::SearchAdParam(const std::string& key) const {
  // The first record with the key wins, so of two placements with one key the later is not
  // reached. Callers get a fresh copy and may change its state without altering the configuration.
  for (auto& r : showAdList)
    if (r->key == key) return GetZEQShowAd(*r);
  return nullptr;
}

std::shared_ptr<ZEQShowAD> ZEQOrbelAdManager::GetZEQShowAd(const ZEQShowAD& record) {
  return std::make_shared<ZEQShowAD>(record);
}

// ---- start-up ------------------------------------------------------------------

void ZEQInit::AdManageInit() {
  if (isInit) return;
  // Set before the manager is created, so a call made during its creation returns at once.
  isInit = true;
  RegisterZEQTemplates();
  engine::World& world = engine::World::Get();
  // The template is found by this exact spelling, so it has to match the name used at
  // registration.
  if (auto* t = world.LoadTemplate("ZEQOrbelAdMananger"))
    if (engine::GameObject* obj = world.Instantiate(*t)) obj->name("ZEQOrbelAdMananger");
}

}  // namespace ZEQAdManager
