#include "battle/main_code_gameplay.h"

#include <cstdio>
#include <string>

#include "ads/sdk_manager.h"
#include "ads/zeq/zeq_global.h"
#include "battle/text_score.h"
#include "battle/the_level.h"
#include "combat/fighters/character.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/item_data.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using engine::Log;
using engine::Str;
using GAME_STATUS = GameManager::GAME_STATUS;

namespace {
// The profile's level and mode, as the balance rules read them.
int CurrentLevel() { return GameMath::CurrentLevel(); }
TheEnumManager::GAME_MODE CurrentMode() { return GameMath::CurrentGameMode(); }

// Switching an object off and on again replays the animation it plays when it appears.
void Replay(engine::GameObject* obj) {
  if (!obj) return;
  obj->SetActive(false);
  obj->SetActive(true);
}
}  // namespace

void UiBar::SetFillmount(float _fator) {
  if (imaHpBar) imaHpBar->fillAmount(_fator);
}

void UiBar::SetText(const std::string& _content) {
  if (txtValue) txtValue->text(_content);
}

void MainCode_Gameplay::Awake() {
  if (!Instance()) {
    ClaimInstance(this, false);
    fighters::Hud::AnsweredBy(*this, *this);
    LevelHost::AnsweredBy(*this, *this);
    SupportHost::AnsweredBy(*this, *this);
  }
  // The reward note's confirmed continue reaches the controller by its object's name.
  RegisterMessage("ContinueGame", [this](const std::string&) { ContinueGame(); });
  if (MusicManager* music = MusicManager::Instance()) music->Play();
  engine::GameObject* cam = engine::Find("Main Camera");
  if (TheUiManager* ui = TheUiManager::Instance())
    ui->SetCameraForPopupCanvas(cam ? cam->GetComponent<engine::Camera>() : nullptr);
  // The landscape is there as the scene opens, before its first frame: a window paints it and
  // makes its images at their drawn size behind the opening, not in the battle's first frames.
  LoadBg();
}

void MainCode_Gameplay::OnEnable() {
  TheEventManager::OnGameWin += GameEvent(this, &MainCode_Gameplay::HandleGameWin);
  TheEventManager::OnGameOver += GameEvent(this, &MainCode_Gameplay::HandleGameOver);
  TheEventManager::OnShowPopup += GameEvent(this, &MainCode_Gameplay::HandleShowPopup);
  TheEventManager::OnHidePopup += GameEvent(this, &MainCode_Gameplay::HandleHidePopup);
  TheEventManager::OnUpdateInfo += GameEvent(this, &MainCode_Gameplay::HandleUpdateInfo);
  TheEventManager::OnUpdatePlayerHealth += GameEvent(this, &MainCode_Gameplay::HandlePlayerHealth);
  TheEventManager::OnLoadLevelDone += GameEvent(this, &MainCode_Gameplay::HandleLevelLoadDone);
  m_PlayerInput.OnEnable(*this, IsShotTouching);
}

void MainCode_Gameplay::OnDisable() {
  TheEventManager::OnGameWin -= GameEvent(this, &MainCode_Gameplay::HandleGameWin);
  TheEventManager::OnGameOver -= GameEvent(this, &MainCode_Gameplay::HandleGameOver);
  TheEventManager::OnShowPopup -= GameEvent(this, &MainCode_Gameplay::HandleShowPopup);
  TheEventManager::OnHidePopup -= GameEvent(this, &MainCode_Gameplay::HandleHidePopup);
  TheEventManager::OnUpdateInfo -= GameEvent(this, &MainCode_Gameplay::HandleUpdateInfo);
  TheEventManager::OnUpdatePlayerHealth -= GameEvent(this, &MainCode_Gameplay::HandlePlayerHealth);
  TheEventManager::OnLoadLevelDone -= GameEvent(this, &MainCode_Gameplay::HandleLevelLoadDone);
  m_PlayerInput.OnDisable(*this);
  // Leaving the battle by any route keeps what was won.
  if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

void MainCode_Gameplay::OnDestroy() { ReleaseInstance(this); }

void MainCode_Gameplay::Start() {
  if (SDKManager* sdk = SDKManager::GetInstance()) sdk->AdShowRequest_Orbel(2, 1, "");
  CreatePlayer();
  GAME_MANAGER.SetStatus(GAME_STATUS::loading);
  m_PlayerInput.Init();
  LoadLevel(CurrentLevel());
  if (buPause) buPause->onClick.AddListener([this] { OnPauseClicked(); });
  if (txtScore) txtScore->text("得分: 0");
  TheEventManager::PostGameEvent_OnUpdateInfo();
  if (SDKManager* sdk = SDKManager::GetInstance()) sdk->AdShowRequest_Orbel(1, 201, "");
  engine::Trace::Event("scene_started", {{"scene", "Gameplay"}});
}

void MainCode_Gameplay::Update() {
  // The touch area takes a press even where a fighter or an arrow lies over it.
  if (engine::Input::GetMouseButtonDown(0) && !engine::Input::pointerConsumed() && !IsShotTouching)
    if (auto* area = GetComponent<engine::Collider2D>(); area && area->isActiveAndEnabled())
      if (engine::Camera* cam = engine::Camera::main())
        if (area->OverlapPoint(cam->ScreenToWorldPoint(engine::Input::mousePosition())))
          IsShotTouching = true;
  m_PlayerInput.Update();
}

void MainCode_Gameplay::OnMouseDown() { IsShotTouching = true; }

void MainCode_Gameplay::CreatePlayer() {
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  CharacterData* data =
      catalogue ? catalogue->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character)
                : nullptr;
  const engine::Template* prefab = data ? data->GetPrefab() : nullptr;
  if (!prefab) {
    Log::Error("No template for the player archer");
    return;
  }
  // The archer reads its aim from the controller's input while the controller lives.
  if (auto* archer = engine::Instantiate(*prefab)->GetComponent<Character>())
    archer->m_PlayerInput = flow::Held<PlayerInput>(&m_PlayerInput, *this);
}

int MainCode_Gameplay::BackgroundIndex(int level) {
  if (level < 11) return 0;
  return (level / 10) % 10;
}

void MainCode_Gameplay::LoadBg() {
  const int level = CurrentLevel();
  if (level >= 11) Log::Debug(Str("BG: ", std::to_string(level).front()));
  _indexOfBg = BackgroundIndex(level);
  const engine::Template* bg = engine::LoadTemplate(Str("Bgs/bg_", _indexOfBg));
  if (!bg) bg = engine::LoadTemplate(Str("Bgs/bg_0", _indexOfBg));
  if (!bg) {
    Log::Warning(Str("No background ", _indexOfBg, "; the battle goes on without one"));
    return;
  }
  engine::Instantiate(*bg);
}

void MainCode_Gameplay::LoadLevel(int _indexLevel) {
  ZEQAdManager::ZEQGlobal::StartAds().CallRefreshBanner("bs", true);
  const engine::Template* level = nullptr;
  if (CurrentMode() == TheEnumManager::GAME_MODE::campain)
    level = engine::LoadTemplate(Str("Levels/Level_", _indexLevel));
  if (!level) level = engine::LoadTemplate("Levels/Level_Defaul");
  if (!level) {
    Log::Error("No level template, not even Levels/Level_Defaul");
    return;
  }
  engine::Instantiate(*level);
}

void MainCode_Gameplay::SetScore(TheEnumManager::SCORE _score) {
  TheLevel* level = TheLevel::Instance();
  if (!level) return;
  level->iPlayerScore = engine::SaturatingAdd(level->iPlayerScore, TheEnumManager::Points(_score));
  if (txtScore) {
    txtScore->text("得分: " + std::to_string(level->iPlayerScore));
    Replay(&txtScore->gameObject());
  }
  if (engine::Trace::enabled()) engine::Trace::Event("score", {{"score", level->iPlayerScore}});
}

void MainCode_Gameplay::SetTextDamage(int _damage, engine::Vec2 _posOfEffect) {
  engine::GameObject* obj = TheObjectPoolingManager::Take(TheEnumManager::POOL::effect_text_score);
  if (!obj) return;
  obj->transform().position(_posOfEffect + engine::Random::InsideUnitCircle());
  obj->SetActive(true);
  if (auto* text = obj->GetComponent<TextScore>()) text->ShowText("-" + std::to_string(_damage));
}

void MainCode_Gameplay::ShowHeadshotLable() { Replay(objHeadshot.get()); }

void MainCode_Gameplay::LevelPlaying() { GAME_MANAGER.SetStatus(GAME_STATUS::playing); }

void MainCode_Gameplay::EnemiesEntered(float share) { m_EnemyBar.SetFillmount(share); }

void MainCode_Gameplay::ContinueGame() {
  // The fallen archer goes, handing back what was stuck in it, and a fresh one comes.
  if (Character* player = Character::Instance()) player->Remove();
  CreatePlayer();
  GAME_MANAGER.SetStatus(GAME_STATUS::playing);
  if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(TheUiManager::POP_UP::gameover);
  // The last enemy fell while the archer lay dead: the win that was set aside comes now.
  if (TheLevel* level = TheLevel::Instance();
      level && level->iTOTAL_ENEMY > 0 && level->iCountTotalEnemyOnGameplay <= 0)
    HandleGameWin();
}

void MainCode_Gameplay::HandleGameWin() {
  // A loss stands against a last enemy falling afterwards; a continue looks again.
  if (GAME_MANAGER.IsCurrent(GAME_STATUS::victory) || GAME_MANAGER.IsCurrent(GAME_STATUS::gameover))
    return;
  GAME_MANAGER.SetStatus(GAME_STATUS::victory);
  StopCoroutine(_winRoutine);  // one that a loss interrupted
  _winRoutine = StartCoroutine(IeWaitToShowWin());
}

engine::Routine MainCode_Gameplay::IeWaitToShowWin() {
  Log::Debug("Set win");
  co_await engine::WaitForSeconds(0.1f);
  while (TheLevel::Instance() && TheLevel::Instance()->CheckArrowAlive()) {
    Log::Debug("Arrow alive");
    co_await engine::WaitForSeconds(0.3f);
  }
  if (Character* player = Character::Instance(); player && player->CURRENT_HP() == 0) {
    HandleGameOver();
    co_return;
  }
  // Lost while waiting: the game-over popup is on its way instead.
  if (!GAME_MANAGER.IsCurrent(GAME_STATUS::victory)) co_return;
  Log::Debug("GAME WIN");
  if (TheUiManager* ui = TheUiManager::Instance())
    ui->ShowPopup(TheUiManager::POP_UP::victory, 1.0f);
}

void MainCode_Gameplay::HandleGameOver() {
  if (GAME_MANAGER.IsCurrent(GAME_STATUS::gameover)) return;
  GAME_MANAGER.SetStatus(GAME_STATUS::gameover);
  if (TheUiManager* ui = TheUiManager::Instance())
    ui->ShowPopup(TheUiManager::POP_UP::gameover, 2.0f);
}

void MainCode_Gameplay::HandleShowPopup() { engine::Time::timeScale(0.0f); }

void MainCode_Gameplay::HandleHidePopup() {
  TheUiManager* ui = TheUiManager::Instance();
  if (!ui || !ui->isShowing()) engine::Time::timeScale(1.0f);
}

void MainCode_Gameplay::HandleUpdateInfo() {}

void MainCode_Gameplay::HandlePlayerHealth() {
  Character* p = Character::Instance();
  if (!p) return;
  // Written in place: with enemies shooting, a hit on the player is an everyday frame.
  auto show = [](UiBar& bar, int left, int full) {
    bar.SetFillmount(full > 0 ? static_cast<float>(left) / static_cast<float>(full) : 0.0f);
    char value[32];
    std::snprintf(value, sizeof value, "%d/%d", left, full);
    bar.SetText(value);
  };
  show(m_HpBar, p->CURRENT_HP(), p->ORIGINAL_HP());
  if (p->SHIELD) {
    show(m_ShieldBar, p->DEFENSE_SHIELD, p->SHIELD->iConfig_BaseDefense);
  } else {
    m_ShieldBar.SetFillmount(0);
    m_ShieldBar.SetText("0");
  }
  if (p->HAT) {
    show(m_HatBar, p->DEFENSE_HAT, p->HAT->iConfig_Headshot);
  } else {
    m_HatBar.SetFillmount(0);
    m_HatBar.SetText("0");
  }
}

void MainCode_Gameplay::HandleLevelLoadDone() {
  if (txtLevel) txtLevel->text("关卡 " + std::to_string(CurrentLevel()));
  m_EnemyBar.SetFillmount(0);
}

void MainCode_Gameplay::OnPauseClicked() {
  PlaySound(TheSoundManager::SOUND::ui_click_next);
  if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::pause);
  if (SDKManager* sdk = SDKManager::GetInstance())
    sdk->AdShowRequest_Orbel(3, 1001, "游戏界面点击暂停");
  ZEQAdManager::ZEQGlobal::StartAds().CallAds("pat");
}
