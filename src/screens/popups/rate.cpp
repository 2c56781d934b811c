#include "screens/popups/rate.h"

#include "engine/ui/ui.h"
#include "progression/the_data_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;
using TYLE = Rate::TYLE;

namespace {
void SetLabel(const engine::Ref<engine::Button>& b, const char* text) {
  if (auto* label = b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr)
    label->text(text);
}
}  // namespace

void Rate::Awake() {
  if (engine::Button* b = buYes.get()) b->onClick.AddListener([this] { ButtonYes(); });
  if (engine::Button* b = buNot.get()) b->onClick.AddListener([this] { ButtonNot(); });
}

void Rate::OnEnable() {
  eTyle = TYLE::EnjoyingThisGame;
  ShowText();
}

void Rate::ShowText() {
  const char* message = "Enjoying this game?";
  const char* yes = "YES";
  const char* no = "NO REALLY";
  if (eTyle == TYLE::WouldYouMindGivingUsSomeFeedback) {
    message = "Would you mind giving us some feedback?";
    yes = "OK, SURE";
    no = "NO, THANKS";
  } else if (eTyle == TYLE::HowAboutARating) {
    message = "How about a rating on store, then?";
    yes = "OK, SURE";
    no = "NO, THANKS";
  }
  if (txtContent) txtContent->text(message);
  SetLabel(buYes, yes);
  SetLabel(buNot, no);
}

void Rate::ButtonYes() {
  PlaySound(SOUND::ui_click_next);
  TheUiManager* ui = TheUiManager::Instance();
  switch (eTyle) {
    case TYLE::EnjoyingThisGame:
      eTyle = TYLE::HowAboutARating;
      ShowText();
      break;
    case TYLE::WouldYouMindGivingUsSomeFeedback:
      if (ui) ui->ReportEmail();
      Close();
      break;
    case TYLE::HowAboutARating:
      if (ui)
        if (TheDataManager* data = TheDataManager::Instance())
          ui->LoadLink(data->GAME_INFO.strLinkLike);
      Close();
      break;
  }
}

void Rate::ButtonNot() {
  PlaySound(SOUND::ui_click_back);
  if (eTyle == TYLE::EnjoyingThisGame) {
    eTyle = TYLE::WouldYouMindGivingUsSomeFeedback;
    ShowText();
    return;
  }
  Close();
}

void Rate::Close() {
  if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(TheUiManager::POP_UP::rate);
}
