#include "ads/the_ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

void TheAdsManager::JUST_SHOW_ADS_IN_30s(bool value) {
  bJustShowAsIn30s = value;
  if (value) StartCoroutine(IeResetJustShowAd());
}

engine::Routine TheAdsManager::IeResetJustShowAd() {
  // Real time: the flag runs down while a popup holds the game still.
  co_await _wait30s;
  bJustShowAsIn30s = false;
}

void TheAdsManager::ShowInterstitiall(float delay) { StartCoroutine(IEShowInterstitial(delay)); }

engine::Routine TheAdsManager::IEShowInterstitial(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
}

void TheAdsManager::ShowRewardedVideo_Admob(REWARED_VIDEO _reward) {
  JUST_SHOW_ADS_IN_30s(true);
  eRewaredVideo = _reward;
}

void TheAdsManager::ShowRewardedVideo_Orbel(REWARED_VIDEO _reward) {
  eRewaredVideo = _reward;
  StartCoroutine(IeVideoAdsSeccefull(_reward));
}

void TheAdsManager::WatchRewardedVideo(REWARED_VIDEO _reward) {
  StartCoroutine(IeVideoAdsSeccefull(_reward));
}

engine::Routine TheAdsManager::IeVideoAdsSeccefull(REWARED_VIDEO _reward) {
  engine::Log::Debug(
      engine::Str(gameObject().name(), " video watched: ", engine::MemberName(_reward)));
  // Real time: the game is paused under the popup that asked for the video.
  co_await engine::WaitForSecondsRealtime(0.5f);
  // A purpose outside the list leaves the note saying what it said.
  std::string_view content = _reward != REWARED_VIDEO::Null ? engine::MemberName(_reward) : "";
  if (OpenRewardNote) OpenRewardNote(content);
}

void TheAdsManager::ShowFullAds() { engine::Log::Debug("Full-screen ad asked for; none here"); }

void TheAdsManager::ShowFullAdsOneTimeInGame() {
  if (bShowOneTime) return;
  bShowOneTime = true;
  ShowFullAds();
}

void TheAdsManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  Invoke(
      "Init", [this] { Init(); }, 1.0f);
}

void TheAdsManager::OnDestroy() { ReleaseInstance(this); }

void StartAdsFacade() {
  if (TheAdsManager::Instance()) return;
  engine::World::Get().CreateObject("TheAdsManager")->AddComponent<TheAdsManager>();
}
