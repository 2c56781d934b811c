#pragma once
// The game's own, channel-independent ad facade. Ads are shown by the channel layer, never
// here: once a rewarded video has been watched, the screens hand its purpose over and the
// facade opens the reward note that pays it.
#include <string_view>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"

namespace ads_manager_names {
#define ARROWDUEL_REWARED_VIDEO_MEMBERS(X) \
  X(Null) X(free_gem) X(gift_1) X(gift_2) X(gift_3) X(gift_4) X(continue_game) X(x2_giftcoin)
NAMED_ENUM(REWARED_VIDEO, ARROWDUEL_REWARED_VIDEO_MEMBERS)
}  // namespace ads_manager_names

class TheAdsManager : public engine::Component, public engine::SingleInstance<TheAdsManager> {
 public:
  using REWARED_VIDEO = ads_manager_names::REWARED_VIDEO;

  REWARED_VIDEO eRewaredVideo = REWARED_VIDEO::Null;

  // Opens the note popup with a reward's name as its content (none for no reward), so that
  // confirming it pays. The note sets it as the program starts (screens/popups/note.cpp);
  // without it a watched video opens nothing.
  static inline void (*OpenRewardNote)(std::string_view content) = nullptr;

  // No video of the facade's own is ever ready; the channel layer offers them.
  bool isReadyRewardedVideoAd() const { return false; }
  // Has no effect: full-screen ads come from the channel layer's placements.
  void ShowFullAds() {}
  // After a completed video: 0.5 s of real time later the note popup opens with the purpose
  // as its content, so confirming it pays the reward.
  void WatchRewardedVideo(REWARED_VIDEO _reward);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine IeVideoAdsSeccefull(REWARED_VIDEO _reward);
};

// Makes the facade of the run unless it is there.
void StartAdsFacade();
