#include "screens/popups/about_us.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "progression/the_data_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;

void AboutUs::Awake() {
  if (TheDataManager* data = TheDataManager::Instance()) {
    const InfoGame& info = data->GAME_INFO;
    if (imaLogo)
      if (engine::Sprite* logo = engine::Sprites::Find(info.sprLogoPNG)) imaLogo->sprite(logo);
    if (txtContent)
      txtContent->text("Add: " + info.strAddress + "\n Email: " + info.strEmailContact);
  }
  for (engine::Button* b : {buBack.get(), buLikeUs.get(), buMoregame.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void AboutUs::SetButton(engine::Button* button) {
  TheUiManager* ui = TheUiManager::Instance();
  TheDataManager* data = TheDataManager::Instance();
  if (button == buBack.get()) {
    PlaySound(SOUND::ui_click_back);
    if (ui) ui->HidePopup(TheUiManager::POP_UP::about_us);
  } else if (button == buLikeUs.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui && data) ui->LoadLink(data->GAME_INFO.strLinkLike);
  } else if (button == buMoregame.get()) {
    PlaySound(SOUND::ui_click_next);
    if (ui && data) ui->LoadLink(data->GAME_INFO.strLinkMoreGame);
  }
}
