#pragma once
// The game's tuning rules: enemy counts, bosses, enemy aim and speed, shop unlock levels and
// prices, and the coins a victory pays. Each level rule comes in a pure form that takes the
// level (and mode), and a named form that reads the progress of the profile being played.
#include "engine/core/math.h"
#include "flow/the_enum_manager.h"

class GameMath {
 public:
  GameMath() = delete;

  // Where hidden and pooled objects are parked, far outside the view.
  static constexpr engine::Vec2 HIDING_POS{1000.0f, 1000.0f};
  // The player archer's stand.
  static constexpr engine::Vec2 MAIN_CHARACTER_POS{-6.57f, -3.66f};
  // The battlefield's bounds: the camera shows 12.45 units either side of the middle and 7 below
  // it, so past these whatever flies or falls has left the picture.
  static constexpr float FIELD_HALF_WIDTH = 13.0f;
  static constexpr float FIELD_BOTTOM = -7.3f;
  // Blood and splinters leave along their template's +x axis. A hit gives their direction as
  // a tilt and a turn of that axis out of the screen (degrees, the tilt negative upwards): this
  // answers the turn about the screen axis that sends them the same way. (-33, 90) sprays up
  // and to the right, (-33, -90) up and to the left.
  static float EffectFacing(float tiltDeg, float turnDeg);

  static constexpr int UNIT_PRICE_WEAPON_DAMAGE = 12;
  static constexpr int UNIT_PRICE_HAT_DEFENSE = 130;
  static constexpr int UNIT_PRICE_SHIELD_DEFENSE = 150;
  static constexpr int UNIT_PRICE_ARMOR_HP = 3;

  static inline int _randArcherShot = 0;
  static inline int _configprobailityHitTargetOfArcher = 10;

  // Pure forms.
  static int GetNumberEnemyEachLevel(int level);
  static bool IsBossLevel(int level);
  static int GetNumberShotOfMagic(bool isBoss, int level);
  // True: the enemy archer aims straight at the player; false: at an offset point.
  static bool ConfigHitCharacterOfArcherShot(TheEnumManager::GAME_MODE mode);
  static int CalcGiftcoin(int _score, int level);

  // Named forms, on the progress being played.
  static int GetNumberEnemyEachLevel() { return GetNumberEnemyEachLevel(CurrentLevel()); }
  static bool IsBossLevel() { return IsBossLevel(CurrentLevel()); }
  static int GetNumberShotOfMagic(bool isBoss) {
    return GetNumberShotOfMagic(isBoss, CurrentLevel());
  }
  static bool ConfigHitCharacterOfArcherShot() {
    return ConfigHitCharacterOfArcherShot(CurrentGameMode());
  }
  static int CalcGiftcoin(int _score) { return CalcGiftcoin(_score, CurrentLevel()); }

  // Neither level nor mode.
  static float GetSpeed(TheEnumManager::SPEED _speed);
  static int GetLevelToUnlockWeapon(int _index);
  static int GetLevelToUnlockShield(int _index);
  static int GetLevelToUnlockHat(int _index);
  static int GetLevelToUnlockArmor(int _index);

  // The progress the named forms read: the level to play next and the mode.
  struct Progress {
    int level = 1;
    TheEnumManager::GAME_MODE mode = TheEnumManager::GAME_MODE::campain;
  };
  using ProgressReader = Progress (*)();
  // The data manager points the named forms at the live profile while it lives; with no
  // reader they read a new profile's progress (level 1 of the campaign).
  static void ReadProgressFrom(ProgressReader reader) { progressReader_ = reader; }
  static Progress CurrentProgress() { return progressReader_ ? progressReader_() : Progress{}; }
  static int CurrentLevel() { return CurrentProgress().level; }
  static TheEnumManager::GAME_MODE CurrentGameMode() { return CurrentProgress().mode; }

 private:
  static inline ProgressReader progressReader_ = nullptr;
};
