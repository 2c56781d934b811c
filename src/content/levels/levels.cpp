#include "content/levels/levels.h"

#include "battle/the_level.h"
#include "combat/fighters/character_base.h"
#include "combat/fighters/designed_enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace content {
using namespace engine;
using levels::EnemyDesign;
using levels::LevelDesign;

namespace {

void BuildGeneratedLevel(GameObject& root) {
  root.AddComponent<TheLevel>()->isDefaul = true;  // its enemies come at creation
}

// One enemy of a designed level: its body as an inactive child, with the designer's choices.
CharacterBase* AddEnemy(GameObject& level, const EnemyDesign& e, int levelNumber) {
  if (levels::NamesALevel(e.strTemplate)) {
    Log::Warning("Level_" + std::to_string(levelNumber) + ": " + e.strTemplate +
                 " is a level, not an enemy");
    return nullptr;
  }
  const Template* body = World::Get().LoadTemplate(e.strTemplate);
  if (!body) {
    Log::Warning("Level_" + std::to_string(levelNumber) + ": no template " + e.strTemplate);
    return nullptr;
  }
  GameObject* enemy = World::Get().Instantiate(*body, &level.transform());
  enemy->SetActive(false);  // it waits for its turn
  auto* fighter = enemy->GetComponent<CharacterBase>();
  if (!fighter) {
    Log::Warning("Level_" + std::to_string(levelNumber) + ": " + e.strTemplate + " is no fighter");
    // The level counts its children as its enemies: this one must not stay among them.
    enemy->transform().SetParent(nullptr);
    World::Get().Destroy(enemy);
    return nullptr;
  }
  // Out of view until Init places it (a soldier walks in from the right).
  enemy->transform().localPosition(e.vStartingPos.value_or(Vec2{1000, 1000}));
  auto* plan = enemy->AddComponent<DesignedEnemy>();
  plan->vStartingPos = e.vStartingPos;
  plan->eWeapon = e.eWeapon;
  plan->eHat = e.eHat;
  plan->eShield = e.eShield;
  plan->bSuperEnemy = e.bSuperEnemy;
  return fighter;
}

void BuildDesignedLevel(GameObject& root, const LevelDesign& d) {
  auto* level = root.AddComponent<TheLevel>();
  level->isDefaul = false;
  for (const EnemyDesign& e : d.enemies)
    if (CharacterBase* fighter = AddEnemy(root, e, d.iLevel)) level->LIST_ENEMY.push_back(fighter);
  // With no enemy to kill the level would never be won: the generated one takes its place.
  if (level->LIST_ENEMY.empty()) {
    Log::Warning("Level_" + std::to_string(d.iLevel) + ": no enemy could come; generated");
    level->isDefaul = true;
  }
}

}  // namespace

std::string LevelPath(int level) { return "Levels/Level_" + std::to_string(level); }

void RegisterLevels(const std::vector<LevelDesign>& designs) {
  World::Get().RegisterTemplate(levels::kDefaultLevel, BuildGeneratedLevel);
  for (const LevelDesign& d : designs)
    World::Get().RegisterTemplate(LevelPath(d.iLevel),
                                  [d](GameObject& root) { BuildDesignedLevel(root, d); });
}

bool RegisterLevels(std::string* refused) {
  std::string refusal;
  RegisterLevels(levels::LoadLevelDesigns(nullptr, &refusal));
  if (refusal.empty()) return true;
  if (refused) *refused = std::move(refusal);
  return false;
}

}  // namespace content
