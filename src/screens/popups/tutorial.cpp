/*
 * Closes the tutorial popup from its one button; HidePopup also posts the hide event, so closing
 * needs to go through the UI manager.
 */
#include "screens/popups/tutorial.h"

#include "engine/ui/ui.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

void Tutorial::Awake() {
  if (engine::Button* b = buClose.get()) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Tutorial::SetButton(engine::Button* button) {
  if (button != buClose.get()) return;
  PlaySound(TheSoundManager::SOUND::ui_click_next);
  if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(TheUiManager::POP_UP::tutorial);
}
