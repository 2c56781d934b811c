#pragma once
// The designed campaign levels as numbers: for each level, its enemies in order of arrival,
// each with its body template and what the designer chose for it (place, items, volleys).
// Read from content/levels/levels.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "flow/the_enum_manager.h"

namespace content::levels {

struct EnemyDesign {
  std::string strTemplate;  // the body template, "Characters/enemy_archer_1", ...
  // Unset: as the kind's rules draw it (a soldier always walks in from the right).
  std::optional<engine::Vec2> vStartingPos;
  std::optional<TheEnumManager::WEAPON> eWeapon;
  std::optional<TheEnumManager::HAT> eHat;
  std::optional<TheEnumManager::SHIELD> eShield;
  std::optional<bool> bSuperEnemy;
};

struct LevelDesign {
  int iLevel = 0;
  std::string strLesson;  // what the level teaches, for whoever tunes it
  std::vector<EnemyDesign> enemies;
};

// Whether a template path is a level's ("Levels/..."): an enemy that is one would build the
// level inside itself, without end when the level is its own or holds the first one.
bool NamesALevel(std::string_view templatePath);

// The bounds of a designed starting place, in world units: four screens wide.
inline constexpr float kMostPlace = 100.0f;

// The levels of a levels file, by level number. A level or an enemy that cannot be read is
// left out and named in problems (a malformed file gives no levels); the rest still count.
// What would crash the battle refuses the whole file instead: an enemy that is a level, or a
// number beyond its bounds. Then no levels are answered and refused names the level, the
// enemy and why, in one line (the refusal is logged when refused is null).
std::vector<LevelDesign> ParseLevelDesigns(std::string_view json,
                                           std::vector<std::string>* problems = nullptr,
                                           std::string* refused = nullptr);

// The game's own levels file, from the content folder (none when it is missing). A refusal
// begins with the file's path.
inline constexpr const char* kLevelsFile = "levels/levels.json";
std::vector<LevelDesign> LoadLevelDesigns(std::vector<std::string>* problems = nullptr,
                                          std::string* refused = nullptr);

}  // namespace content::levels
