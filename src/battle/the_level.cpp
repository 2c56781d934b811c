#include "battle/the_level.h"

#include <algorithm>

#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/shot_pool.h"
#include "combat/projectiles/the_collider.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "flow/bus_room.h"
#include "flow/game_math.h"
#include "flow/the_event_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/the_ui_manager.h"

using engine::Log;
using engine::Str;

void TheLevel::Awake() {
  if (!Instance()) {
    ClaimInstance(this, false);
    LevelResult::AnsweredBy(*this, *this);
  }
  m_tran = &transform();
  LIST_ARROW_IN_GAMEPLAY.clear();
  // Room for the most arrows a heavy battle has in the air, the enemies' too, so that a volley
  // allocates nothing.
  LIST_ARROW_IN_GAMEPLAY.reserve(128);
  if (isDefaul) {
    CreateLevel();
  } else {
    iTOTAL_ENEMY = static_cast<int>(transform().childCount());
    WakeDesignedEnemies();
  }
  PlanShots();
}

void TheLevel::PlanShots() {
  // The enemies' projectiles are made with the level, as many of each kind as the fullest field
  // may have in the air, not when the first volleys fly.
  shot_pool::Plan plan;
  const bool bossLevel = GameMath::IsBossLevel();
  for (size_t i = 0; i < LIST_ENEMY.size(); ++i)
    if (CharacterBase* enemy = LIST_ENEMY[i].get())
      enemy->PlanShots(plan, bossLevel && i + 1 == LIST_ENEMY.size());
  plan.Make(kMostOnField);
}

void TheLevel::WakeDesignedEnemies() {
  // A designed level's enemies wait inactive since they were made: each goes live once now and
  // is parked again, as a generated level's do, so that what they make when they first go live
  // is made with the level, not when they come onto the field.
  BusRoom room;
  for (auto& ref : LIST_ENEMY)
    if (CharacterBase* enemy = ref.get()) {
      engine::GameObject& obj = enemy->gameObject();
      obj.SetActive(true);
      room.Note();
      obj.SetActive(false);
    }
  room.Make(kMostOnField + 1);
}

void TheLevel::OnEnable() {
  TheEventManager::OnCharacterDie += CharacterEvent(this, &TheLevel::HandeOnCharacterDie);
  TheEventManager::OnNewArrow += ArrowEvent(this, &TheLevel::HandleOnNewArrow);
  TheEventManager::OnDestroyArrow += ArrowEvent(this, &TheLevel::HandleOnDestroyArrow);
}

void TheLevel::OnDisable() {
  TheEventManager::OnCharacterDie -= CharacterEvent(this, &TheLevel::HandeOnCharacterDie);
  TheEventManager::OnNewArrow -= ArrowEvent(this, &TheLevel::HandleOnNewArrow);
  TheEventManager::OnDestroyArrow -= ArrowEvent(this, &TheLevel::HandleOnDestroyArrow);
}

void TheLevel::OnDestroy() { ReleaseInstance(this); }

void TheLevel::Start() {
  TheEventManager::PostGameEvent_OnStartLevel();
  const int level = GameMath::CurrentLevel();
  Log::Debug(Str("LEVEL: ", level));
  if (level == 1) {
    Log::Debug("tutorial");
    if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::tutorial);
  }
  Play();
  TheEventManager::PostGameEvent_OnLoadLevelDone();
}

void TheLevel::CreateLevel() {
  Log::Debug("*** RANDOM LEVEL ***");
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  if (!catalogue) return;
  std::vector<CharacterData>& kinds = catalogue->LIST_CHARACTER_DATA;
  const bool anyEnemy =
      std::any_of(kinds.begin(), kinds.end(), [](const CharacterData& d) { return !d.IsPlayer(); });
  if (!anyEnemy) {
    Log::Error("The catalogue lists no enemy to build a level of");
    return;
  }
  BusRoom room;
  const int n = GameMath::GetNumberEnemyEachLevel();
  for (int i = 0; i < n; ++i) {
    CharacterData* picked = nullptr;
    while (!picked || picked->IsPlayer())
      picked =
          &kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
    const engine::Template* prefab = picked->GetPrefab();
    if (!prefab) {
      Log::Warning(
          Str("No template for the enemy kind ", engine::MemberName(picked->eKindOfCharacter)));
      continue;
    }
    _objEnemy = engine::World::Get().Instantiate(*prefab, HIDE_POS, 0.0f);
    if (auto* enemy = _objEnemy->GetComponent<CharacterBase>()) LIST_ENEMY.emplace_back(enemy);
    room.Note();
    _objEnemy->SetActive(false);
  }
  room.Make(kMostOnField + 1);  // the fullest field, and the archer, a fighter alike
}

void TheLevel::Play() {
  switch (GameMath::CurrentGameMode()) {
    case TheEnumManager::GAME_MODE::campain:
      _waitToApearEnemy = _waitToApearEnemy_Campaint;
      break;
    case TheEnumManager::GAME_MODE::nightmare:
      _waitToApearEnemy = _waitToApearEnemy_Nightmare;
      break;
  }
  StartCoroutine(IePlay(_waitToApearEnemy));
  if (LevelHost* host = LevelHost::Current()) host->LevelPlaying();
}

engine::Routine TheLevel::IePlay(float _wait) {
  co_await engine::WaitForSeconds(2.0f);
  iTOTAL_ENEMY = static_cast<int>(LIST_ENEMY.size());
  iCountTotalEnemyOnGameplay = iTOTAL_ENEMY;
  for (int i = 0; i < iTOTAL_ENEMY; ++i) {
    CharacterBase* enemy = LIST_ENEMY[static_cast<size_t>(i)].get();
    if (enemy && i == iTOTAL_ENEMY - 1 && GameMath::IsBossLevel()) enemy->IsBoss = true;
    // A crowded field lets the next one in once there is room for it, not on top of another.
    while (CountEnemyOnGameplay() >= kMostOnField || (enemy && !enemy->RoomToArrive())) {
      co_await engine::WaitForSeconds(_wait1s);
      enemy = LIST_ENEMY[static_cast<size_t>(i)].get();
    }
    if (enemy) {
      enemy->gameObject().SetActive(true);
      enemy->Init();
    }
    if (LevelHost* host = LevelHost::Current())
      host->EnemiesEntered(static_cast<float>(i + 1) / static_cast<float>(iTOTAL_ENEMY));
    co_await engine::WaitForSeconds(_wait);
  }
}

int TheLevel::CountEnemyOnGameplay() {
  _sum = 0;
  const size_t n = std::min(LIST_ENEMY.size(), static_cast<size_t>(std::max(iTOTAL_ENEMY, 0)));
  for (size_t i = 0; i < n; ++i)
    if (CharacterBase* enemy = LIST_ENEMY[i].get();
        enemy && enemy->gameObject().activeInHierarchy())
      ++_sum;
  return _sum;
}

bool TheLevel::CheckArrowAlive() const {
  for (const auto& ref : LIST_ARROW_IN_GAMEPLAY) {
    Arrow* arrow = ref.get();
    if (arrow && arrow->gameObject().activeInHierarchy() && arrow->_thisCollider &&
        arrow->_thisCollider->eCollider == TheEnumManager::COLLIDER::is_weapon)
      return true;
  }
  return false;
}

bool TheLevel::CheckEnemyAlive() const {
  for (const auto& ref : LIST_ENEMY)
    if (CharacterBase* enemy = ref.get(); enemy && !enemy->isDie()) return true;
  return false;
}

void TheLevel::HandeOnCharacterDie(CharacterBase* _character) {
  if (!_character) return;
  if (_character->Kind() == TheEnumManager::KIND_OF_CHARACTER::character) {
    TheEventManager::PostGameEvent_OnGameOver();
    return;
  }
  --iCountTotalEnemyOnGameplay;
  if (iCountTotalEnemyOnGameplay == 0) TheEventManager::PostGameEvent_OnGameWin();
}

void TheLevel::HandleOnNewArrow(Arrow* _arrow) {
  if (!_arrow) return;
  // Enemy arrows are deleted when they end: their entries go before the list grows. A kept
  // projectile that ended without saying so (a fireball's blast) is listed again each time it
  // flies; when the list is full, those of its entries that are not its last go too.
  std::erase_if(LIST_ARROW_IN_GAMEPLAY, [](const engine::Ref<Arrow>& a) { return !a; });
  if (LIST_ARROW_IN_GAMEPLAY.size() == LIST_ARROW_IN_GAMEPLAY.capacity()) {
    auto& list = LIST_ARROW_IN_GAMEPLAY;
    for (size_t i = list.size(); i-- > 0;)
      if (!list[i]->gameObject().activeInHierarchy() &&
          std::find(list.begin() + static_cast<long>(i) + 1, list.end(), list[i]) != list.end())
        list.erase(list.begin() + static_cast<long>(i));
  }
  LIST_ARROW_IN_GAMEPLAY.emplace_back(_arrow);
}

void TheLevel::HandleOnDestroyArrow(Arrow* _arrow) {
  auto it = std::find_if(LIST_ARROW_IN_GAMEPLAY.begin(), LIST_ARROW_IN_GAMEPLAY.end(),
                         [_arrow](const engine::Ref<Arrow>& a) { return a.lingering() == _arrow; });
  if (it != LIST_ARROW_IN_GAMEPLAY.end()) LIST_ARROW_IN_GAMEPLAY.erase(it);
}
