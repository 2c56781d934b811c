#include "screens/menu/menu_back_key.h"

#include "ads/zeq/zeq_global.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/ui/ui.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;

void MenuBackKey::Awake() {
  if (engine::Button* b = buQuit.get()) b->onClick.AddListener([this] { Answer(true); });
  if (engine::Button* b = buStay.get()) b->onClick.AddListener([this] { Answer(false); });
}

void MenuBackKey::OnEnable() {
  connection_ =
      ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Connect([this] { HandleBackKey(); });
}

void MenuBackKey::OnDisable() {
  ZEQAdManager::ZEQGlobal::BackKeyWithoutNative().Disconnect(connection_);
  connection_ = 0;
}

void MenuBackKey::HandleBackKey() {
  engine::GameObject* question = objQuestion.get();
  if (question && question->activeSelf()) {
    Answer(false);
    return;
  }
  TheUiManager* ui = TheUiManager::Instance();
  if (!ui || ui->isShowing(TheUiManager::POP_UP::loading)) return;
  // The popup drawn on top is the one last brought to the front.
  const TheUiManager::PopUp* top = nullptr;
  for (const TheUiManager::PopUp& p : ui->LIST_POP_UP) {
    engine::GameObject* obj = p.objPopup.get();
    if (!obj || !obj->activeInHierarchy()) continue;
    if (!top || obj->transform().GetSiblingIndex() > top->objPopup->transform().GetSiblingIndex())
      top = &p;
  }
  if (top) {
    PlaySound(SOUND::ui_click_back);
    ui->HidePopup(top->ePopup);
    return;
  }
  PlaySound(SOUND::ui_show_popup);
  if (question) question->SetActive(true);
}

void MenuBackKey::Answer(bool quit) {
  PlaySound(quit ? SOUND::ui_click_next : SOUND::ui_click_back);
  if (engine::GameObject* question = objQuestion.get()) question->SetActive(false);
  if (quit) {
    engine::Log::Info("Menu: the player quits");
    engine::Application::Quit();
  }
}
