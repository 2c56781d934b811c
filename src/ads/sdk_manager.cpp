#include "ads/sdk_manager.h"

#include "ads/the_ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/world.h"

namespace {
// The adapter made on demand belongs to no scene object, so it lives here; one on a scene
// object (named "SDKManager", where the native side's callbacks arrive) registers itself.
std::unique_ptr<SDKManager> g_bare;
SDKManager* g_instance = nullptr;
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] {
  g_instance = nullptr;
  g_bare.reset();
});
}  // namespace

SDKManager* SDKManager::GetInstance() {
  if (!g_instance) {
    g_bare = std::make_unique<SDKManager>();
    g_instance = g_bare.get();
  }
  return g_instance;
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
  // At most one purpose per completion, checked in this order; the daily gifts come with the
  // menu's video-reward popup.
  if (videoState == "结算X2奖励") {
    videoState.clear();
    // The victory popup, by its object's name, pays its coins again.
    engine::World::Get().SendMessage("Win", "HandleX2Giftcoin", "");
  } else if (videoState == "免费+500金币") {
    videoState.clear();
    if (TheAdsManager* ads = TheAdsManager::Instance())
      ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
  } else if (videoState == "复活") {
    videoState.clear();
    if (TheAdsManager* ads = TheAdsManager::Instance())
      ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::continue_game);
  }
}

void SDKManager::Awake() {
  if (g_instance && g_instance != this) {
    engine::World::Get().Destroy(&gameObject());
    return;
  }
  g_instance = this;
  engine::World::Get().DontDestroyOnLoad(&gameObject());
  RegisterMessage("onAdShow", [this](const std::string& t) { onAdShow(t); });
  RegisterMessage("onAdClose", [this](const std::string& t) { onAdClose(t); });
  RegisterMessage("onAdClick", [this](const std::string& t) { onAdClick(t); });
  RegisterMessage("onAdComplete", [this](const std::string& t) { onAdComplete(t); });
}

void SDKManager::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}
