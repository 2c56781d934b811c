#include "screens/popups/gameover.h"

#include "ads/sdk_manager.h"
#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/ui/ui.h"
#include "progression/the_data_manager.h"
#include "screens/music_manager.h"
#include "screens/popups/level_result.h"
#include "screens/popups/note.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using ZEQAdManager::ZEQGlobal;
using SOUND = TheSoundManager::SOUND;

void Gameover::Awake() {
  // The button is captured by value, as the loop variable is gone by the time of a click.
  for (engine::Button* b : {buWatched.get(), buMenu.get(), buReplay.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Gameover::OnEnable() {
  PlaySound(SOUND::ui_gameover);
  if (MusicManager* music = MusicManager::Instance()) music->Stop();
  TheAdsManager* ads = TheAdsManager::Instance();
  if (ads && ads->isReadyRewardedVideoAd())
    if (const LevelResult* level = LevelResult::Current()) level->CheckEnemyAlive();
  if (objRevive) objRevive->SetActive(true);
}

void Gameover::SetButton(engine::Button* button) {
  auto replayOrMenu = [](TheUiManager::SCENE scene) {
    PlaySound(SOUND::ui_click_next);
    if (MusicManager* music = MusicManager::Instance()) music->Play();
    PlaySound(SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadScene(scene);
  };
  if (button == buWatched.get()) {
    PlaySound(SOUND::ui_click_next);
    // The rewarded video is requested only from the callback handed to the "video" call, not
    // directly on the click.
    ZEQGlobal::StartAds().CallAds("video", [] {
      ZEQGlobal::StartAds().CallAds("pcl");
      if (TheAdsManager* ads = TheAdsManager::Instance())
        ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::continue_game);
    });
  } else if (button == buReplay.get()) {
    ZEQGlobal::StartAds().CallAds("pcl").CallAds("ins2");
    replayOrMenu(TheUiManager::SCENE::Gameplay);  // the level did not change: the same again
    SDKManager::GetInstance()->AdShowRequest_Orbel(4, 2001, "失败结算界面 再来一次");
  } else if (button == buMenu.get()) {
    ZEQGlobal::StartAds().CallRefreshBanner("bscl", false).CallAds("pcl").CallAds("ins2");
    replayOrMenu(TheUiManager::SCENE::Menu);
    TheDataManager* data = TheDataManager::Instance();
    // Counts the current mode's level: at 3 no full-screen ad is asked for, at 4 it is.
    if (data && data->THE_DATA_PLAYER.CURRENT_LEVEL() > 3)
      if (TheAdsManager* ads = TheAdsManager::Instance()) ads->ShowFullAds();
  }
}

void Gameover::ContinueGame() {
  // The popup comes first because SetNote writes into the live Note; the text must match the one
  // Note::Confirm compares with.
  if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::note);
  Note::SetNote("continue_game");
}
