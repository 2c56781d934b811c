#pragma once
// The count of one battle, kept from the bus for the battle_result trace line: the player's
// shots and hits, the enemies' shots and the hits that landed on the player, the supports
// spent.
#include <array>

#include "engine/core/object.h"

class Arrow;
class CharacterBase;
class Fireball;
namespace TheEnumManager {
enum class SUPPORT : int;
}

namespace bot {

struct Tally {
  int shots = 0;   // releases that shot
  int arrows = 0;  // arrows that left the bow
  int hits = 0;    // player's arrows that struck an enemy (body, hat, shield or head)
  int headshots = 0;
  int enemyShots = 0;             // enemy arrows, fireballs and soldiers' blows
  int hitsTaken = 0;              // blows, arrows and blasts that cost the player health or gear
  std::array<int, 4> supports{};  // spent, by TheEnumManager::SUPPORT

  int supportsUsed() const { return supports[0] + supports[1] + supports[2] + supports[3]; }
};

// Listens on the bus while its owner is enabled.
class TallyKeeper {
 public:
  explicit TallyKeeper(const engine::Component& owner) : owner_(owner) {}
  void Subscribe();
  void Unsubscribe();
  void Reset();
  const Tally& tally() const { return tally_; }

  void HandlePlayerShot();
  void HandleNewArrow(Arrow* arrow);
  void HandleHitBody(CharacterBase* c, Arrow* arrow);
  void HandleHitHat(CharacterBase* c, Arrow* arrow);
  void HandleHitShield(CharacterBase* c, Arrow* arrow);
  void HandleHitHeadshot(CharacterBase* c, Arrow* arrow);
  void HandlePlayerHealth();
  void HandleSupport(TheEnumManager::SUPPORT support);

 private:
  void Hit(CharacterBase* c, Arrow* arrow, bool headshot);
  // The player's health and gear as last told, to see what a change cost.
  struct Guard {
    bool known = false;
    const CharacterBase* who = nullptr;
    int hp = 0, hat = 0, shield = 0;
  };
  const engine::Component& owner_;
  Tally tally_;
  Guard guard_;
};

}  // namespace bot
