#pragma once
// The game's shared enumerations. Their text form (save file, content files, logs) is the
// member name; each is declared from one list of names, valued 0, 1, 2, ... in order.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/named_enum.h"

namespace TheEnumManager {

// clang-format off
#define ARROWDUEL_GAME_MODE_MEMBERS(X) X(campain) X(nightmare)
NAMED_ENUM(GAME_MODE, ARROWDUEL_GAME_MODE_MEMBERS)
#define ARROWDUEL_MODE_MEMBERS(X) X(Release) X(Debug)
NAMED_ENUM(MODE, ARROWDUEL_MODE_MEMBERS)
#define ARROWDUEL_WEAPON_MEMBERS(X) \
  X(weapon_defaul) X(weapon_2) X(weapon_3) X(weapon_4) X(weapon_5) X(weapon_6) X(weapon_7) \
  X(weapon_8) X(weapon_9) X(weapon_10) X(weapon_11) X(weapon_12) X(weapon_13) X(weapon_14) \
  X(fireball_yellow) X(soldier_weapon_1) X(soldier_weapon_2) X(soldier_weapon_3) \
  X(soldier_weapon_4) X(soldier_weapon_5) X(soldier_weapon_6) X(soldier_weapon_7) \
  X(fireball_blue) X(fireball_freeze) X(fireball_boss)
NAMED_ENUM(WEAPON, ARROWDUEL_WEAPON_MEMBERS)
#define ARROWDUEL_SHIELD_MEMBERS(X) \
  X(none) X(shield_1) X(shield_2) X(shield_3) X(shield_4) X(shield_5) X(shield_6) X(shield_7) \
  X(shield_8)
NAMED_ENUM(SHIELD, ARROWDUEL_SHIELD_MEMBERS)
#define ARROWDUEL_HAT_MEMBERS(X) \
  X(none) X(hat_1) X(hat_2) X(hat_3) X(hat_4) X(hat_5) X(hat_6) X(hat_7) X(hat_8)
NAMED_ENUM(HAT, ARROWDUEL_HAT_MEMBERS)
#define ARROWDUEL_ARMOR_MEMBERS(X) \
  X(none) X(armor_1) X(armor_2) X(armor_3) X(armor_4) X(armor_5) X(armor_6)
NAMED_ENUM(ARMOR, ARROWDUEL_ARMOR_MEMBERS)
#define ARROWDUEL_SUPPORT_MEMBERS(X) X(supper_arrow) X(freeze) X(more_hp) X(shield)
NAMED_ENUM(SUPPORT, ARROWDUEL_SUPPORT_MEMBERS)
#define ARROWDUEL_KIND_OF_ITEM_MEMBERS(X) X(weapon) X(shield) X(hat) X(outfit)
NAMED_ENUM(KIND_OF_ITEM, ARROWDUEL_KIND_OF_ITEM_MEMBERS)
#define ARROWDUEL_KIND_OF_ITEM_STRONG_MEMBERS(X) X(weak) X(medium) X(strong)
NAMED_ENUM(KIND_OF_ITEM_STRONG, ARROWDUEL_KIND_OF_ITEM_STRONG_MEMBERS)
#define ARROWDUEL_KIND_OF_ARROW_MEMBERS(X) X(fireball) X(arrow)
NAMED_ENUM(KIND_OF_ARROW, ARROWDUEL_KIND_OF_ARROW_MEMBERS)
#define ARROWDUEL_KIND_OF_CHARACTER_MEMBERS(X) \
  X(character) X(enemy_magic) X(enemy_archer) X(enemy_soldier)
NAMED_ENUM(KIND_OF_CHARACTER, ARROWDUEL_KIND_OF_CHARACTER_MEMBERS)
#define ARROWDUEL_IAP_PACKAGE_MEMBERS(X) \
  X(pack_FreeCoin) X(pack_1) X(pack_2) X(pack_3) X(pack_4) X(pack_5)
NAMED_ENUM(IAP_PACKAGE, ARROWDUEL_IAP_PACKAGE_MEMBERS)
#define ARROWDUEL_SPEED_MEMBERS(X) X(slow) X(medium) X(fast)
NAMED_ENUM(SPEED, ARROWDUEL_SPEED_MEMBERS)
// What a collider is to a projectile that touches it.
#define ARROWDUEL_COLLIDER_MEMBERS(X) \
  X(is_body) X(is_weapon) X(is_enemy_ground) X(is_player_shield) X(is_ground) X(is_drop_item)
NAMED_ENUM(COLLIDER, ARROWDUEL_COLLIDER_MEMBERS)
// The kinds of pooled battle objects.
#define ARROWDUEL_POOL_MEMBERS(X) \
  X(effect_explosion_yellow) X(arrow_detail) X(effect_blood) X(effect_text_score) X(effect_smock) \
  X(effect_freeze) X(effect_freeze_break) X(drop_item) X(item_text) X(main_character_weapon) \
  X(fireball_yellow) X(eff_boss) X(fireball_blue) X(fireball_freeze) X(fireball_boss) \
  X(effect_explosion_Freeze) X(effect_explosion_Blue) X(effect_explosion_Boss)
NAMED_ENUM(POOL, ARROWDUEL_POOL_MEMBERS)
// The points the player's hits score; the member names a hit, Points() its value.
#define ARROWDUEL_SCORE_MEMBERS(X) \
  X(hit_weapon) X(hit_fireball) X(headshot) X(hit_hat) X(hit_shield) X(kill_enemy) X(hit_body)
NAMED_ENUM(SCORE, ARROWDUEL_SCORE_MEMBERS)
// clang-format on

constexpr int Points(SCORE score) {
  switch (score) {
    case SCORE::hit_weapon:
      return 50;
    case SCORE::hit_fireball:
      return 50;
    case SCORE::headshot:
      return 1000;
    case SCORE::hit_hat:
      return 50;
    case SCORE::hit_shield:
      return 50;
    case SCORE::kill_enemy:
      return 300;
    case SCORE::hit_body:
      return 200;
  }
  return 0;
}

// The member name; empty for a value that is no member.
template <class E>
constexpr std::string_view ToString(E value) {
  return engine::MemberName(value);
}

// The member with that exact name, or none.
template <class E>
constexpr std::optional<E> FromString(std::string_view name) {
  return engine::ParseMember<E>(name);
}

// Every member, in value order.
template <class E>
constexpr auto AllValues() {
  return engine::AllMembers<E>();
}

template <class E>
constexpr int Count() {
  return engine::MemberCount<E>();
}

inline std::optional<SUPPORT> SupportFromString(std::string_view name) {
  return FromString<SUPPORT>(name);
}

}  // namespace TheEnumManager
