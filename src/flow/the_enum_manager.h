#pragma once
// The game's shared enumerations. Their text form (save file, content files, logs) is the
// member name; every enumeration here numbers its members 0, 1, 2, ... without gaps.
#include <array>
#include <optional>
#include <string_view>

namespace TheEnumManager {

enum class GAME_MODE : int { campain = 0, nightmare = 1 };
enum class MODE : int { Release = 0, Debug = 1 };

enum class WEAPON : int {
  weapon_defaul = 0,
  weapon_2 = 1,
  weapon_3 = 2,
  weapon_4 = 3,
  weapon_5 = 4,
  weapon_6 = 5,
  weapon_7 = 6,
  weapon_8 = 7,
  weapon_9 = 8,
  weapon_10 = 9,
  weapon_11 = 10,
  weapon_12 = 11,
  weapon_13 = 12,
  weapon_14 = 13,
  fireball_yellow = 14,
  soldier_weapon_1 = 15,
  soldier_weapon_2 = 16,
  soldier_weapon_3 = 17,
  soldier_weapon_4 = 18,
  soldier_weapon_5 = 19,
  soldier_weapon_6 = 20,
  soldier_weapon_7 = 21,
  fireball_blue = 22,
  fireball_freeze = 23,
  fireball_boss = 24,
};

enum class SHIELD : int {
  none = 0,
  shield_1 = 1,
  shield_2 = 2,
  shield_3 = 3,
  shield_4 = 4,
  shield_5 = 5,
  shield_6 = 6,
  shield_7 = 7,
  shield_8 = 8,
};
enum class HAT : int {
  none = 0,
  hat_1 = 1,
  hat_2 = 2,
  hat_3 = 3,
  hat_4 = 4,
  hat_5 = 5,
  hat_6 = 6,
  hat_7 = 7,
  hat_8 = 8,
};
enum class ARMOR : int {
  none = 0,
  armor_1 = 1,
  armor_2 = 2,
  armor_3 = 3,
  armor_4 = 4,
  armor_5 = 5,
  armor_6 = 6,
};

enum class SUPPORT : int { supper_arrow = 0, freeze = 1, more_hp = 2, shield = 3 };
enum class KIND_OF_ITEM : int { weapon = 0, shield = 1, hat = 2, outfit = 3 };
enum class KIND_OF_ITEM_STRONG : int { weak = 0, medium = 1, strong = 2 };
enum class KIND_OF_ARROW : int { fireball = 0, arrow = 1 };
enum class KIND_OF_CHARACTER : int {
  character = 0,
  enemy_magic = 1,
  enemy_archer = 2,
  enemy_soldier = 3,
};
enum class IAP_PACKAGE : int {
  pack_FreeCoin = 0,
  pack_1 = 1,
  pack_2 = 2,
  pack_3 = 3,
  pack_4 = 4,
  pack_5 = 5,
};
enum class SPEED : int { slow = 0, medium = 1, fast = 2 };

// Member names in value order, one table per enumeration.
template <class E>
struct Names;

#define ARROWDUEL_ENUM_NAMES(E, ...)                                  \
  template <>                                                         \
  struct Names<E> {                                                   \
    static constexpr std::string_view kNames[] = {__VA_ARGS__};       \
    static constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]); \
  };

ARROWDUEL_ENUM_NAMES(GAME_MODE, "campain", "nightmare")
ARROWDUEL_ENUM_NAMES(MODE, "Release", "Debug")
ARROWDUEL_ENUM_NAMES(WEAPON, "weapon_defaul", "weapon_2", "weapon_3", "weapon_4", "weapon_5",
                     "weapon_6", "weapon_7", "weapon_8", "weapon_9", "weapon_10", "weapon_11",
                     "weapon_12", "weapon_13", "weapon_14", "fireball_yellow", "soldier_weapon_1",
                     "soldier_weapon_2", "soldier_weapon_3", "soldier_weapon_4", "soldier_weapon_5",
                     "soldier_weapon_6", "soldier_weapon_7", "fireball_blue", "fireball_freeze",
                     "fireball_boss")
ARROWDUEL_ENUM_NAMES(SHIELD, "none", "shield_1", "shield_2", "shield_3", "shield_4", "shield_5",
                     "shield_6", "shield_7", "shield_8")
ARROWDUEL_ENUM_NAMES(HAT, "none", "hat_1", "hat_2", "hat_3", "hat_4", "hat_5", "hat_6", "hat_7",
                     "hat_8")
ARROWDUEL_ENUM_NAMES(ARMOR, "none", "armor_1", "armor_2", "armor_3", "armor_4", "armor_5",
                     "armor_6")
ARROWDUEL_ENUM_NAMES(SUPPORT, "supper_arrow", "freeze", "more_hp", "shield")
ARROWDUEL_ENUM_NAMES(KIND_OF_ITEM, "weapon", "shield", "hat", "outfit")
ARROWDUEL_ENUM_NAMES(KIND_OF_ITEM_STRONG, "weak", "medium", "strong")
ARROWDUEL_ENUM_NAMES(KIND_OF_ARROW, "fireball", "arrow")
ARROWDUEL_ENUM_NAMES(KIND_OF_CHARACTER, "character", "enemy_magic", "enemy_archer", "enemy_soldier")
ARROWDUEL_ENUM_NAMES(IAP_PACKAGE, "pack_FreeCoin", "pack_1", "pack_2", "pack_3", "pack_4", "pack_5")
ARROWDUEL_ENUM_NAMES(SPEED, "slow", "medium", "fast")

#undef ARROWDUEL_ENUM_NAMES

// The member name; empty for a value that is no member.
template <class E>
constexpr std::string_view ToString(E value) {
  int i = static_cast<int>(value);
  return i >= 0 && i < Names<E>::kCount ? Names<E>::kNames[i] : std::string_view{};
}

// The member with that exact name, or none.
template <class E>
constexpr std::optional<E> FromString(std::string_view name) {
  for (int i = 0; i < Names<E>::kCount; ++i)
    if (Names<E>::kNames[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// Every member, in value order.
template <class E>
constexpr std::array<E, Names<E>::kCount> AllValues() {
  std::array<E, Names<E>::kCount> out{};
  for (int i = 0; i < Names<E>::kCount; ++i) out[i] = static_cast<E>(i);
  return out;
}

template <class E>
constexpr int Count() {
  return Names<E>::kCount;
}

inline std::optional<SUPPORT> SupportFromString(std::string_view name) {
  return FromString<SUPPORT>(name);
}

}  // namespace TheEnumManager
