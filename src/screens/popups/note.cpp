#include "screens/popups/note.h"

#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/core/math.h"
#include "engine/core/program_state.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/shop.h"
#include "progression/the_data_manager.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;
using SUPPORT = TheEnumManager::SUPPORT;

namespace {
[[maybe_unused]] const bool kReset =
    engine::ProgramState::OnReset([] { Note::NOTE_CONTENT.clear(); });
// The ad facade opens the note for a watched video's reward; set once, for the whole run.
[[maybe_unused]] const bool kRewardNote = [] {
  TheAdsManager::OpenRewardNote = &Note::OpenForReward;
  return true;
}();
}  // namespace

void Note::Awake() {
  // Without the claim no listeners are attached, so this component's buttons do nothing.
  if (!ClaimInstance(this, false)) return;
  for (engine::Button* b : {buBack.get(), buDone.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Note::OnDestroy() { ReleaseInstance(this); }

void Note::SetNote(const std::string& content) {
  Note* note = Instance();
  if (note && note->buBack) note->buBack->gameObject().SetActive(true);
  NOTE_CONTENT = content;
  // The popup's own line came as it was shown; this one says what it shows.
  engine::Trace::Event("popup", {{"name", "note"}, {"content", content}});
  std::string message;
  if (content == "not_enough_coin") {
    message = "金币不足";
  } else if (content == "not_enough_level_to_unlock") {
    message = "等级不足";
  } else if (content == "free_gem") {
    int coins = 0;
    if (TheDataManager* data = TheDataManager::Instance())
      if (const IAPdata* pack =
              data->m_IapMananger.GetIapPack(TheEnumManager::IAP_PACKAGE::pack_FreeCoin))
        coins = pack->iCoinToAdd;
    message = "获得 +" + std::to_string(coins) + " 金币";
  } else if (content == "gift_1" || content == "gift_2" || content == "gift_3" ||
             content == "gift_4" || content == "x2_giftcoin") {
    message = "恭喜，你获得了奖励！";
  } else if (content == "continue_game") {
    message = "点击确定继续游戏";
  } else if (content == "no_store") {
    message = "没有可用的商店，无法购买";
  } else if (content == "reset_game") {
    message = "清除所有进度和金币，重新开始？";
  } else {
    return;  // the message stays as it was
  }
  if (note && note->txtContent) note->txtContent->text(message);
}

void Note::OpenForReward(std::string_view content) {
  if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::note);
  if (!content.empty()) SetNote(std::string(content));
}

void Note::SetButton(engine::Button* button) {
  TheUiManager* ui = TheUiManager::Instance();
  if (button == buBack.get()) {
    PlaySound(SOUND::ui_click_back);
    if (ui) ui->HidePopup(TheUiManager::POP_UP::note);  // nothing is paid
  } else if (button == buDone.get()) {
    PlaySound(SOUND::ui_click_next);
    // Runs before the note is hidden, so a shop opened by Confirm is already up when the note
    // goes.
    Confirm();
    if (ui) ui->HidePopup(TheUiManager::POP_UP::note);
  }
}

void Note::Confirm() {
  const std::string& c = NOTE_CONTENT;
  TheDataManager* data = TheDataManager::Instance();
  auto gift = [data](std::initializer_list<SUPPORT> supports) {
    if (!data) return;
    for (SUPPORT s : supports) {
      const Support* have = data->THE_DATA_PLAYER.GetSupport(s);
      data->THE_DATA_PLAYER.SetSupport(s, engine::SaturatingAdd(have ? have->iValue : 0, 1));
    }
    data->SaveDataPlayer();
    TheEventManager::PostGameEvent_OnUpdateInfo();
  };
  if (c == "not_enough_coin") {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::shop);
    ZEQAdManager::ZEQGlobal::StartAds().CallAds("ins2");
  } else if (c == "not_enough_level_to_unlock") {
    ZEQAdManager::ZEQGlobal::StartAds().CallAds("ins2");
  } else if (c == "free_gem") {
    if (!data) return;
    if (const IAPdata* pack =
            data->m_IapMananger.GetIapPack(TheEnumManager::IAP_PACKAGE::pack_FreeCoin)) {
      shop::GetPack(*data, *pack);
      PlaySound(SOUND::sfx_coin);
    }
  } else if (c == "gift_1") {
    gift({SUPPORT::supper_arrow, SUPPORT::freeze});
  } else if (c == "gift_2") {
    gift({SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp});
  } else if (c == "gift_3" || c == "gift_4") {
    gift({SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp, SUPPORT::shield});
  } else if (c == "continue_game") {
    // The battle controller, by its object's name, brings a fresh archer.
    engine::World::Get().SendMessage("MainCode_Gameplay", "ContinueGame", "");
  } else if (c == "x2_giftcoin") {
    TheEventManager::PostGameEvent_OnX2Coin();
  } else if (c == "reset_game") {
    if (!data) return;
    data->ResetGame();  // and back to the menu
    // The stored sound and music choices went with the rest: the players running now follow.
    if (MusicManager* music = MusicManager::Instance()) music->Mute(false);
    if (TheSoundManager* sound = TheSoundManager::Instance()) sound->Mute(false);
  }
}
