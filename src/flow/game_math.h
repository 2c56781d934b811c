#pragma once
// The game's tuning rules: enemy counts, bosses, enemy aim and speed, shop unlock levels and
// prices, and the coins a victory pays. Level rules read the current level of the profile
// each time they are asked.
#include "engine/core/math.h"
#include "progression/the_enum_manager.h"

class GameMath {
 public:
  GameMath() = delete;

  // Where hidden and pooled objects are parked, far outside the view.
  static constexpr engine::Vec2 HIDING_POS{1000.0f, 1000.0f};
  // The player archer's stand.
  static constexpr engine::Vec2 MAIN_CHARACTER_POS{-6.57f, -3.66f};

  static constexpr int UNIT_PRICE_WEAPON_DAMAGE = 12;
  static constexpr int UNIT_PRICE_HAT_DEFENSE = 130;
  static constexpr int UNIT_PRICE_SHIELD_DEFENSE = 150;
  static constexpr int UNIT_PRICE_ARMOR_HP = 3;

  static inline int _randArcherShot = 0;
  static inline int _configprobailityHitTargetOfArcher = 10;

  static int GetNumberEnemyEachLevel();
  static bool IsBossLevel();
  static int GetNumberShotOfMagic(bool isBoss);
  // True: the enemy archer aims straight at the player; false: at an offset point.
  static bool ConfigHitCharacterOfArcherShot();
  static float GetSpeed(TheEnumManager::SPEED _speed);

  static int GetLevelToUnlockWeapon(int _index);
  static int GetLevelToUnlockShield(int _index);
  static int GetLevelToUnlockHat(int _index);
  static int GetLevelToUnlockArmor(int _index);

  static int CalcGiftcoin(int _score);

  // The level and mode the rules read: the live profile's, or a new profile's when no data
  // manager is alive.
  static int CurrentLevel();
  static TheEnumManager::GAME_MODE CurrentGameMode();
};
