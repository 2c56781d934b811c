/*
 * Wires the five pause buttons to one click handler, stops the music when the popup is switched
 * on, and passes each click on to the UI manager. Resuming hides this popup, while settings and
 * tutorial open further popups and leave it on. Ad calls follow resuming, replaying and going to
 * the menu.
 */
#include "screens/popups/pause.h"

#include "ads/sdk_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/ui/ui.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using ZEQAdManager::ZEQGlobal;
using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

void Pause::Awake() {
  for (engine::Button* b :
       {buBack.get(), buMenu.get(), buSetting.get(), buReplay.get(), buTutorial.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Pause::OnEnable() {
  if (MusicManager* music = MusicManager::Instance()) music->Stop();
  SDKManager::GetInstance();
}

void Pause::SetButton(engine::Button* button) {
  TheUiManager* ui = TheUiManager::Instance();
  if (button == buBack.get()) {
    PlaySound(SOUND::ui_click_back);
    if (MusicManager* music = MusicManager::Instance()) music->Play();  // a new track
    if (ui) ui->HidePopup(POP_UP::pause);
    ZEQGlobal::StartAds().CallAds("pcl");
  } else if (button == buMenu.get()) {
    PlaySound(SOUND::ui_click_next);
    // The popup is not hidden here: once the scene change is accepted, LoadScene brings up the
    // curtain and sets the time scale back to 1, so the frozen battle can run again.
    if (ui) ui->LoadScene(SCENE::Menu);
    ZEQGlobal::StartAds().CallAds("pcl").CallAds("ins2").CallRefreshBanner("bscl", false);
  } else if (button == buSetting.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui) ui->ShowPopup(POP_UP::setting);
  } else if (button == buReplay.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui) ui->LoadScene(SCENE::Gameplay);
    ZEQGlobal::StartAds().CallAds("pcl").CallAds("ins2");
  } else if (button == buTutorial.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui) ui->ShowPopup(POP_UP::tutorial);
  }
}
