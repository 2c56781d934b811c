#pragma once
// A level: lists its enemies (designed by hand, or generated from the level number), lets them
// in one after another, keeps the projectiles in flight and the score, counts deaths and posts
// the outcome.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "flow/held.h"
#include "screens/popups/level_result.h"

class CharacterBase;
class Arrow;

// What the level tells the battle it is part of: the arrivals have begun (the battle runs),
// and the share of its enemies that have come in. The battle controller answers while it
// lives.
class LevelHost : public flow::Answered<LevelHost> {
 public:
  virtual void LevelPlaying() = 0;
  virtual void EnemiesEntered(float share) = 0;

 protected:
  ~LevelHost() = default;
};

class TheLevel : public engine::Component,
                 public engine::SingleInstance<TheLevel>,
                 public LevelResult {
 public:
  // Enemies on the field at once, the fallen ones still there included: the next waits.
  static constexpr int kMostOnField = 8;

  bool isDefaul = false;  // the generated level
  engine::Transform* m_tran = nullptr;
  std::vector<engine::Ref<CharacterBase>> LIST_ENEMY;
  int iTOTAL_ENEMY = 0;
  std::vector<engine::Ref<Arrow>> LIST_ARROW_IN_GAMEPLAY;
  int iCountTotalEnemyOnGameplay = 0;
  engine::Vec2 HIDE_POS{1000, 1000};
  int iPlayerScore = 0;
  engine::Ref<engine::GameObject> _objEnemy;
  float _wait1s = 1.0f;
  float _waitToApearEnemy_Campaint = 4.0f;
  float _waitToApearEnemy_Nightmare = 3.0f;
  float _waitToApearEnemy = 4.0f;
  int _sum = 0;

  void Play();
  int CountEnemyOnGameplay();
  bool CheckArrowAlive() const;
  bool CheckEnemyAlive() const override;
  int PlayerScore() const override { return iPlayerScore; }

  void HandeOnCharacterDie(CharacterBase* _character);
  void HandleOnNewArrow(Arrow* _arrow);
  void HandleOnDestroyArrow(Arrow* _arrow);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateLevel();
  void WakeDesignedEnemies();
  void PlanShots();
  engine::Routine IePlay(float _wait);
};
