#include "flow/game_math.h"

#include <cmath>

#include "engine/core/random.h"

using TheEnumManager::GAME_MODE;
using TheEnumManager::SPEED;

namespace {
// Single-precision on purpose: the unlock tables are the truncated float results.
int UnlockLevel(float factor, int index, float offset) {
  int square = index * index;
  // Weapon index 3 gives 0.8 * 9 + 5 = 12.2, cut to level 12.
  float value = factor * static_cast<float>(square) + offset;
  return static_cast<int>(value);
}
}  // namespace

int GameMath::GetNumberEnemyEachLevel(int level) {
  if (level < 3) return 2;
  if (level <= 7) return 3;
  if (level <= 9) return 5;
  if (level <= 14) return 10;
  if (level <= 19) return 15;
  // Levels 20 to 24 are a swarm, like the endless levels past 100.
  if (level <= 24) return engine::Random::Range(60, 80);
  if (level <= 29) return 20;
  if (level <= 39) return 25;
  if (level <= 44) return 30;
  if (level <= 49) return 35;
  if (level <= 59) return 40;
  if (level <= 69) return 45;
  if (level <= 79) return 50;
  if (level <= 99) return 60;
  return engine::Random::Range(60, 80);
}

// The lower bound keeps level 0 out, since 0 % 5 is 0 too.
bool GameMath::IsBossLevel(int level) { return level >= 1 && level % 5 == 0; }

int GameMath::GetNumberShotOfMagic(bool isBoss, int level) {
  if (isBoss) return 3;
  // Drawn before the level test, so a call below level 10 still uses up a random number.
  int r = engine::Random::Range(0, 101);
  if (level < 10) return 1;
  // A roll of 75 gives two shots at levels 20 and 40, but three at level 60.
  int twoFrom = 71, threeFrom = 90;
  if (level > 50) {
    twoFrom = 51;
    threeFrom = 70;
  } else if (level > 30) {
    twoFrom = 51;
    threeFrom = 80;
  }
  if (r >= threeFrom) return 3;
  if (r >= twoFrom) return 2;
  return 1;
}

bool GameMath::ConfigHitCharacterOfArcherShot(GAME_MODE mode) {
  _randArcherShot = engine::Random::Range(0, 101);
  switch (mode) {
    case GAME_MODE::campain:
      return _randArcherShot <= _configprobailityHitTargetOfArcher;
    case GAME_MODE::nightmare:
      // 10 * 1.5 gives 15, so a roll of 12 fails in campain and passes here.
      return _randArcherShot <=
             static_cast<int>(static_cast<float>(_configprobailityHitTargetOfArcher) * 1.5f);
  }
  return false;
}

float GameMath::GetSpeed(SPEED _speed) {
  switch (_speed) {
    case SPEED::slow:
      return 0.8f;
    case SPEED::medium:
      return 2.0f;
    case SPEED::fast:
      return 3.5f;
  }
  return 1.0f;
}

int GameMath::GetLevelToUnlockWeapon(int _index) {
  // The first weapon is open from the start; the formula would put it at level 5.
  return _index == 0 ? 0 : UnlockLevel(0.8f, _index, 5.0f);
}
int GameMath::GetLevelToUnlockShield(int _index) { return UnlockLevel(2.0f, _index, 8.0f); }
int GameMath::GetLevelToUnlockHat(int _index) { return UnlockLevel(1.8f, _index, 8.0f); }
int GameMath::GetLevelToUnlockArmor(int _index) { return UnlockLevel(4.0f, _index, 8.0f); }

int GameMath::CalcGiftcoin(int _score, int level) {
  // A score of 3000 pays 21 at level 10, 20 at level 11 and 15 at level 60; a score of 0 still
  // pays 10.
  int divisor = level < 11 ? 140 : level <= 20 ? 150 : level <= 50 ? 160 : 190;
  int coins = _score / divisor;
  return coins > 10 ? coins : 10;
}

float GameMath::EffectFacing(float tiltDeg, float turnDeg) {
  float x = std::sin(turnDeg * engine::kDeg2Rad) * std::cos(tiltDeg * engine::kDeg2Rad);
  float y = -std::sin(tiltDeg * engine::kDeg2Rad);
  if (std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f) return 0.0f;
  return engine::mathf::WrapAngle(std::atan2(y, x) * engine::kRad2Deg);
}
