#include "ads/sdk_manager.h"

#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "ads/zeq/zeq_panels.h"
#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/world.h"

namespace {
// The adapter made on demand with no object to sit on lives here; one on a scene object
// registers itself.
std::unique_ptr<SDKManager> g_bare;
engine::Ref<SDKManager> g_instance;
SDKManager* g_bareInstance = nullptr;
engine::Ref<sdk_manager> g_startup;
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] {
  g_instance = nullptr;
  g_bareInstance = nullptr;
  g_bare.reset();
  g_startup = nullptr;
});

SDKManager* Current() { return g_instance ? g_instance.get() : g_bareInstance; }

// The daily gifts' purposes, in the order of the offer's buttons.
constexpr const char* kDailyGifts[] = {"每日奖励1", "每日奖励2", "每日奖励3", "每日奖励4"};
}  // namespace

SDKManager* SDKManager::GetInstance() {
  if (SDKManager* sdk = Current()) return sdk;
  if (engine::GameObject* obj = engine::World::Get().Find(kObjectName))
    return obj->AddComponent<SDKManager>();  // registers itself as it wakes
  g_bare = std::make_unique<SDKManager>();
  g_bareInstance = g_bare.get();
  return g_bareInstance;
}

void SDKManager::InitializeAds(const std::string& Method, const std::string& adId,
                               const std::string& openId, int param, int limit) {
  // The adapter never obtains the activity object, so there is nothing to call it on.
  (void)Method, (void)adId, (void)openId, (void)param, (void)limit;
}

void SDKManager::onAdShow(const std::string& text) {
  engine::Log::Debug("QXorbel_onAdShow:" + text);
}
void SDKManager::onAdClose(const std::string& text) {
  engine::Log::Debug("QXorbel_onAdClose:" + text);
}
void SDKManager::onAdClick(const std::string& text) {
  engine::Log::Debug("QXorbel_onAdClick:" + text);
}

void SDKManager::onAdComplete(const std::string& text) {
  engine::Log::Debug("QXorbel_onAdComplete:" + text);
  // At most one purpose per completion, checked in this order. The popups that pay are
  // reached by their objects' names; one that is not up pays nothing.
  engine::World& world = engine::World::Get();
  if (videoState == "结算X2奖励") {
    videoState.clear();
    world.SendMessage("Win", "HandleX2Giftcoin", "");
  } else if (videoState == "免费+500金币") {
    videoState.clear();
    if (TheAdsManager* ads = TheAdsManager::Instance())
      ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
  } else if (videoState == "复活") {
    videoState.clear();
    if (TheAdsManager* ads = TheAdsManager::Instance())
      ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::continue_game);
  } else {
    for (int k = 1; k <= 4; ++k)
      if (videoState == kDailyGifts[k - 1]) {
        videoState.clear();
        world.SendMessage("VideoReward", "ButtonWatchAds", std::to_string(k));
        return;
      }
  }
}

void SDKManager::Awake() {
  if (SDKManager* other = Current(); other && other != this) {
    // A duplicate goes; on an object that carries more than the adapter (the bridge), only
    // the adapter goes quiet.
    if (gameObject().components().size() > 1)
      enabled(false);
    else
      engine::World::Get().Destroy(&gameObject());
    return;
  }
  g_instance = engine::Ref<SDKManager>(this);
  engine::World::Get().DontDestroyOnLoad(&gameObject());
  RegisterMessage("onAdReady", [this](const std::string& t) { onAdReady(t); });
  RegisterMessage("onAdFailed", [this](const std::string& t) { onAdFailed(t); });
  RegisterMessage("onAdShow", [this](const std::string& t) { onAdShow(t); });
  RegisterMessage("onAdClose", [this](const std::string& t) { onAdClose(t); });
  RegisterMessage("onAdClick", [this](const std::string& t) { onAdClick(t); });
  RegisterMessage("onAdComplete", [this](const std::string& t) { onAdComplete(t); });
}

void SDKManager::OnDestroy() {
  if (g_instance.lingering() == this) g_instance = nullptr;
}

// ---- start-up object -----------------------------------------------------------------------

sdk_manager* sdk_manager::instance() { return g_startup.get(); }

void sdk_manager::Awake() {
  gameObject().name("sdk_manager");
  if (g_startup && g_startup.get() != this) {
    _duplicate = true;
    engine::World::Get().Destroy(&gameObject());
    return;
  }
  engine::World::Get().DontDestroyOnLoad(&gameObject());
  g_startup = engine::Ref<sdk_manager>(this);
}

void sdk_manager::Start() {
  if (_duplicate) return;
  StartCoroutine(IeStartUpAd());
}

engine::Routine sdk_manager::IeStartUpAd() {
  // A channel build shows no ad before the player has agreed to its terms: the consent screen
  // of a first start comes first.
  co_await engine::WaitUntil([] {
    return ZEQAdManager::ZEQGlobal::GetChannel() == ZEQType::Channel::NONE ||
           ZEQAdManager::TiaoKuan::Agreed();
  });
  ZEQAdManager::ZEQGlobal::StartAds().CallAds("sf");
}

void sdk_manager::MainBtn_in() { ZEQAdManager::ZEQGlobal::StartAds().CallAds("ins2"); }

void sdk_manager::OnDestroy() {
  if (g_startup.lingering() == this) g_startup = nullptr;
}

void StartChannelAdapter() {
  engine::World& world = engine::World::Get();
  // Made before anyone asks for it, on the object the native side reports to; when the ad
  // layer made no such object, on one of its own under that name.
  if (!g_instance) {
    engine::GameObject* obj = world.Find(SDKManager::kObjectName);
    if (!obj) obj = world.CreateObject(SDKManager::kObjectName);
    obj->AddComponent<SDKManager>();
  }
  if (!g_startup) world.CreateObject("sdk_manager")->AddComponent<sdk_manager>();
}
