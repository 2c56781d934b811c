#include "screens/popups/victory.h"

#include <string>

#include "ads/sdk_manager.h"
#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"
#include "flow/the_event_manager.h"
#include "progression/the_data_manager.h"
#include "screens/popups/level_result.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using ZEQAdManager::ZEQGlobal;
using SOUND = TheSoundManager::SOUND;

namespace {
const engine::Color kGrey{0.55f, 0.55f, 0.55f, 1.0f};

engine::Text* LabelOf(engine::Button* b) {
  return b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}
void SetText(const engine::Ref<engine::Text>& t, std::string s) {
  if (t) t->text(std::move(s));
}
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void Victory::Awake() {
  // The buttons' own text colour, taken before any showing greys it.
  if (auto* label = LabelOf(buContinue.get())) m_ColorButtonText = label->color();
  for (engine::Button* b : {buContinue.get(), buWatchAds.get(), buMenu.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
  // The channel adapter's completed video reaches it by this object's name ("Win").
  RegisterMessage("HandleX2Giftcoin", [this](const std::string&) { HandleX2Giftcoin(); });
}

// Changes only the look; bCanClickButton is what blocks the clicks, so the two are switched
// together. The video button is left out because it is hidden instead of greyed.
void Victory::ButtonLook(bool enabled) {
  for (engine::Button* b : {buContinue.get(), buMenu.get()}) {
    if (!b) continue;
    if (auto* bg = b->GetComponent<engine::Image>())
      bg->color(enabled ? engine::Color{1, 1, 1, 1} : kGrey);
    if (auto* label = LabelOf(b)) label->color(enabled ? m_ColorButtonText : kGrey);
  }
}

void Victory::OnEnable() {
  TheDataManager* data = TheDataManager::Instance();
  ThePlayerData* player = data ? &data->THE_DATA_PLAYER : nullptr;
  // From here on the profile's level is the next one to play.
  if (player) player->CURRENT_LEVEL(engine::SaturatingAdd(player->CURRENT_LEVEL(), 1));
  Show(objHighscoreIcon, false);
  Show(objRay, false);
  if (buWatchAds) buWatchAds->gameObject().SetActive(false);
  ButtonLook(false);
  bCanClickButton = false;
  TheEventManager::OnX2Coin += GameEvent(this, &Victory::HandleX2Giftcoin);
  PlaySound(SOUND::ui_show_popup);

  const LevelResult* result = LevelResult::Current();
  int score = result ? result->PlayerScore() : 0;
  iCoinGift = GameMath::CalcGiftcoin(score);
  if (player) player->iCoin = engine::SaturatingAdd(player->iCoin, iCoinGift);
  bNewHighscore = false;
  SetText(txtCoinGift, "");
  int level = player ? player->CURRENT_LEVEL() : 1;
  int best = player ? player->HIGH_SCORE() : 0;
  SetText(txtLevel, "关卡 " + std::to_string(level - 1));
  SetText(txtBest, "最高: " + std::to_string(best));
  SetText(txtScore, "分数: " + std::to_string(score));
  if (player && best < score) {
    iOldHighscore = best;
    iNewHighscore = score;
    player->HIGH_SCORE(score);
    bNewHighscore = true;
  }
  if (data) data->SaveDataPlayer();
  StartCoroutine(IeAnimation());
}

void Victory::OnDisable() {
  TheEventManager::OnX2Coin -= GameEvent(this, &Victory::HandleX2Giftcoin);
}

engine::Routine Victory::IeAnimation() {
  // Real time throughout: the open popup has stopped the game's clock.
  if (bNewHighscore) {
    co_await engine::WaitForSecondsRealtime(0.5f);
    Show(objHighscoreIcon, true);
    PlaySound(SOUND::ui_highscore);
    co_await engine::WaitForSecondsRealtime(1.0f);
    // The gain, from one step size up to ten, then the new best itself.
    int gain = iNewHighscore - iOldHighscore;
    co_await IeCount(txtBest, "最高: ", gain, 10, gain / 10);
    SetText(txtBest, "最高: " + std::to_string(iNewHighscore));
  }
  co_await engine::WaitForSecondsRealtime(0.5f);
  // Up to 20 coins count one by one; more take 20 equal steps, rounded down. A gift of 50 gives
  // steps of 2 and stops at 40, and the line after the count sets the exact +50. A gift of 0 gives
  // no steps, and the check avoids dividing by zero.
  int steps = iCoinGift <= 20 ? iCoinGift : 20;
  co_await IeCount(txtCoinGift, "+", iCoinGift, steps, steps > 0 ? iCoinGift / steps : 0);
  SetText(txtCoinGift, "+" + std::to_string(iCoinGift));
  co_await engine::WaitForSecondsRealtime(0.8f);
  TheEventManager::PostGameEvent_OnUpdateInfo();
  // The panel must be neither this component's own object nor a parent of it: switching that off
  // and on would run OnEnable again and pay a second time.
  if (m_animatorPopup) {  // pops the panel in again
    m_animatorPopup->SetActive(false);
    m_animatorPopup->SetActive(true);
  }
  bCanClickButton = true;
  ButtonLook(true);
  Show(objRay, true);
  if (buWatchAds) buWatchAds->gameObject().SetActive(true);
  PlaySound(SOUND::sfx_coin);
  co_await engine::WaitForSecondsRealtime(0.2f);
  PlaySound(SOUND::ui_victory);
}

// Text and prefix are taken by value, so the coroutine holds its own copies across the waits. The
// last value shown may fall short of the total, so the caller writes the final text.
engine::Routine Victory::IeCount(engine::Ref<engine::Text> text, std::string prefix, int total,
                                 int steps, int increment) {
  int shown = 0;
  for (int i = 0; i < steps && shown < total; ++i) {
    shown += increment;
    PlaySound(SOUND::ui_step_coin);
    SetText(text, prefix + std::to_string(shown));
    co_await engine::WaitForSecondsRealtime(0.08f);
  }
}

void Victory::SetButton(engine::Button* button) {
  if (button == buContinue.get()) {
    if (!bCanClickButton) return;
    PlaySound(SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadScene(TheUiManager::SCENE::Gameplay);
    SDKManager* sdk = SDKManager::GetInstance();
    // The count goes up with each accepted Continue and is not reset here, so the request is made
    // from a count of four onwards.
    if (++sdk->winCount >= 4) sdk->AdShowRequest_Orbel(3, 1001, "胜利界面 下一关按钮");
    ZEQGlobal::StartAds().CallAds("pcl").CallAds("ins2");
  } else if (button == buWatchAds.get()) {
    PlaySound(SOUND::ui_click_next);
    button->gameObject().SetActive(false);  // one video per win
    ZEQGlobal::StartAds().CallAds("video", [] {
      // The popup is looked up when the callback runs instead of being captured, because a scene
      // change may have destroyed it by then.
      if (engine::GameObject* win = engine::World::Get().Find("Win"))
        if (auto* v = win->GetComponent<Victory>()) v->HandleX2Giftcoin();
    });
  } else if (button == buMenu.get()) {
    ZEQGlobal::StartAds().CallRefreshBanner("bscl", false).CallAds("pcl").CallAds("ins2");
    if (!bCanClickButton) return;
    PlaySound(SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadScene(TheUiManager::SCENE::Menu);
    TheDataManager* data = TheDataManager::Instance();
    // This is already the next level: winning level 3 leaves 4 and passes the test, while winning
    // level 2 leaves 3 and does not.
    if (data && data->THE_DATA_PLAYER.CURRENT_LEVEL() > 3)
      if (TheAdsManager* ads = TheAdsManager::Instance()) ads->ShowFullAds();
  }
}

void Victory::HandleX2Giftcoin() {
  // Saved at once, as every payment is: a run that ends before the battle closes keeps them.
  if (TheDataManager* data = TheDataManager::Instance()) {
    data->THE_DATA_PLAYER.iCoin = engine::SaturatingAdd(data->THE_DATA_PLAYER.iCoin, iCoinGift);
    data->SaveDataPlayer();
  }
  PlaySound(SOUND::sfx_coin);
  SetText(txtCoinGift, "+" + std::to_string(2 * iCoinGift));
  TheEventManager::PostGameEvent_OnUpdateInfo();
}
