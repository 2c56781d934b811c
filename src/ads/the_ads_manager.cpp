#include "ads/the_ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

void TheAdsManager::WatchRewardedVideo(REWARED_VIDEO _reward) {
  StartCoroutine(IeVideoAdsSeccefull(_reward));
}

engine::Routine TheAdsManager::IeVideoAdsSeccefull(REWARED_VIDEO _reward) {
  engine::Log::Debug(
      engine::Str(gameObject().name(), " video watched: ", engine::MemberName(_reward)));
  // Real time: the game is paused under the popup that asked for the video.
  co_await engine::WaitForSecondsRealtime(0.5f);
  std::string_view content = _reward != REWARED_VIDEO::Null ? engine::MemberName(_reward) : "";
  if (OpenRewardNote) OpenRewardNote(content);
}

void TheAdsManager::Awake() { ClaimInstance(this, true); }

void TheAdsManager::OnDestroy() { ReleaseInstance(this); }

void StartAdsFacade() {
  if (TheAdsManager::Instance()) return;
  engine::World::Get().CreateObject("TheAdsManager")->AddComponent<TheAdsManager>();
}
