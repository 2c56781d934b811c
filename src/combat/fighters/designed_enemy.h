#pragma once
// What a designed level chose for one of its enemies. An enemy that carries this component
// is placed and equipped as designed where a choice is set, and as its kind's rules draw it
// where one is not:
// - vStartingPos: Init places the enemy there instead of at GetStartingPos() (an archer's
//   path moves with it); later jumps, a mage's after each burst, draw their place as usual.
// - eWeapon, eHat, eShield: the items Init gives it instead of the catalogue's random draw;
//   HAT::none and SHIELD::none mean bare-headed and without a shield.
// - bSuperEnemy: an archer's two arrows an attack, instead of the start's coin toss.
// Generated levels carry none, so their enemies are drawn whole.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

class DesignedEnemy : public engine::Component {
 public:
  std::optional<engine::Vec2> vStartingPos;
  std::optional<TheEnumManager::WEAPON> eWeapon;
  std::optional<TheEnumManager::HAT> eHat;
  std::optional<TheEnumManager::SHIELD> eShield;
  std::optional<bool> bSuperEnemy;
};
