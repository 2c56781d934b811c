#include "screens/popups/video_reward.h"

#include <charconv>
#include <string>

#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;
using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

namespace {
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] { VideoReward::iIndex = 1; });
}  // namespace

engine::Button* VideoReward::Gift(int k) const {
  switch (k) {
    case 1:
      return buWacthAds1.get();
    case 2:
      return buWacthAds2.get();
    case 3:
      return buWacthAds3.get();
    case 4:
      return buWacthAds4.get();
    default:
      return nullptr;
  }
}

void VideoReward::Awake() {
  for (engine::Button* b :
       {buClose.get(), buWacthAds1.get(), buWacthAds2.get(), buWacthAds3.get(), buWacthAds4.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
  // The channel adapter's completed gift video reaches it by this object's name.
  RegisterMessage("ButtonWatchAds", [this](const std::string& arg) {
    int index = 0;
    auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
    if (error == std::errc() && end == arg.data() + arg.size()) ButtonWatchAds(index);
  });
}

void VideoReward::OnEnable() { StartCoroutine(IeSetUp()); }

engine::Routine VideoReward::IeSetUp() {
  // Real time, so it goes on under a frozen battle; it ends when the popup is hidden.
  co_await engine::WaitForSecondsRealtime(0.1f);
  for (;;) {
    SetUp();
    co_await engine::WaitForSecondsRealtime(1.0f);
  }
}

void VideoReward::SetUp() {
  for (int k = 1; k <= kGifts; ++k) {
    engine::Button* b = Gift(k);
    if (!b) continue;
    bool next = k == iIndex;
    if (auto* bg = b->GetComponent<engine::Image>())
      bg->color(next ? engine::Color{1, 1, 1, 1} : engine::Color{0.8f, 0.8f, 0.8f, 0.8f});
    if (engine::Transform* note = b->transform().Find("Note")) note->gameObject().SetActive(next);
  }
}

void VideoReward::SetButton(engine::Button* button) {
  if (button == buClose.get()) {
    PlaySound(SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance())
      ui->HidePopup(TheUiManager::POP_UP::video_reward);
    return;
  }
  for (int k = 1; k <= kGifts; ++k) {
    if (button != Gift(k)) continue;
    PlaySound(SOUND::ui_click_next);
    // Any gift's button starts a video; whichever popup is up when it completes decides.
    ZEQAdManager::ZEQGlobal::StartAds().CallAds("video", [k] {
      if (engine::GameObject* obj = engine::World::Get().Find("VideoReward"))
        if (auto* offer = obj->GetComponent<VideoReward>()) offer->ButtonWatchAds(k);
    });
    return;
  }
}

void VideoReward::ButtonWatchAds(int index) {
  engine::Log::Debug(engine::Str(gameObject().name(), " gift video watched: ", index));
  if (index != iIndex) return;
  PlaySound(SOUND::ui_click_next);
  auto gift = static_cast<REWARED_VIDEO>(static_cast<int>(REWARED_VIDEO::gift_1) + iIndex - 1);
  ++iIndex;
  if (TheUiManager* ui = TheUiManager::Instance())
    ui->HidePopup(TheUiManager::POP_UP::video_reward);
  // The note comes half a second later from the persistent ad facade, so hiding this popup
  // (which ends its own routines) does not lose it.
  if (TheAdsManager* ads = TheAdsManager::Instance()) ads->WatchRewardedVideo(gift);
}
