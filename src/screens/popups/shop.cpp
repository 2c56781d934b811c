#include "screens/popups/shop.h"

#include <string>

#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/the_data_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

void Shop::Awake() {
  if (engine::Button* b = buClose.get())
    b->onClick.AddListener([] {
      PlaySound(TheSoundManager::SOUND::ui_click_back);
      if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(TheUiManager::POP_UP::shop);
    });
}

void Shop::OnEnable() {
  TheEventManager::OnUpdateInfo += GameEvent(this, &Shop::HandleUpdateInfo);
  HandleUpdateInfo();
}

void Shop::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &Shop::HandleUpdateInfo);
}

void Shop::HandleUpdateInfo() {
  TheDataManager* data = TheDataManager::Instance();
  if (txtCoin && data) txtCoin->text(std::to_string(data->THE_DATA_PLAYER.iCoin));
}
