#include "screens/menu/gem_board.h"

#include <string>

#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/the_data_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

void GemBoard::Awake() {
  if (engine::Button* b = buThis.get()) b->onClick.AddListener([this] { CallShop(); });
}

void GemBoard::OnEnable() {
  HandleUpdateInfo();
  TheEventManager::OnUpdateInfo += GameEvent(this, &GemBoard::HandleUpdateInfo);
}

void GemBoard::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &GemBoard::HandleUpdateInfo);
}

void GemBoard::CallShop() {
  PlaySound(TheSoundManager::SOUND::ui_click_next);
  if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::shop);
}

void GemBoard::HandleUpdateInfo() {
  engine::Text* label = txtValue.get();
  TheDataManager* data = TheDataManager::Instance();
  if (label && data) label->text(std::to_string(data->THE_DATA_PLAYER.iCoin));
}
