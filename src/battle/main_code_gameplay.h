#pragma once
// The battle scene's controller: builds the battle when the scene opens (player archer,
// background, level, HUD), reacts to the outcome the level posts, continues a lost battle,
// freezes game time while a popup is up, and shows damage numbers and the headshot label.
#include <string>

#include "battle/game_manager.h"
#include "battle/the_level.h"
#include "combat/aiming/player_input.h"
#include "combat/fighters/battle_links.h"
#include "combat/supports/the_support_manager.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// A bar of the HUD: a fill image and its label.
struct UiBar {
  engine::Ref<engine::Image> imaHpBar;
  engine::Ref<engine::Text> txtValue;

  void SetFillmount(float _fator);
  void SetText(const std::string& _content);
};

class MainCode_Gameplay : public engine::Component,
                          public engine::SingleInstance<MainCode_Gameplay>,
                          public fighters::Hud,
                          public LevelHost,
                          public SupportHost {
 public:
  GameManager GAME_MANAGER;
  engine::Ref<engine::Button> buPause;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::GameObject> objHeadshot;
  bool IsShotTouching = false;
  PlayerInput m_PlayerInput;
  UiBar m_HpBar;
  UiBar m_ShieldBar;
  UiBar m_HatBar;
  UiBar m_EnemyBar;
  int _indexOfBg = 0;

  // Called by combatants and projectiles.
  void SetScore(TheEnumManager::SCORE _score) override;
  void SetTextDamage(int _damage, engine::Vec2 _posOfEffect) override;
  void ShowHeadshotLable() override;
  // Told by the level: the battle runs; the enemy bar fills as enemies come in.
  void LevelPlaying() override;
  void EnemiesEntered(float share) override;
  // Asked by the support buttons, which spend only while the battle is in play.
  bool BattleInPlay() const override {
    return GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing);
  }
  // The reward notice calls it once the continue video has paid out.
  void ContinueGame();

  // Event handlers.
  void HandleGameWin();
  void HandleGameOver();
  void HandleShowPopup();
  void HandleHidePopup();
  void HandleUpdateInfo();
  void HandlePlayerHealth();
  void HandleLevelLoadDone();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A press on the controller's touch area arms the aim.
  void OnMouseDown() override;

  // Scene-opening steps, public for tests.
  void LoadBg();
  void LoadLevel(int _indexLevel);
  static int BackgroundIndex(int level);  // the background number a level uses

 private:
  engine::Routine IeWaitToShowWin();
  void OnPauseClicked();
  void CreatePlayer();
  int _winRoutine = 0;
};
