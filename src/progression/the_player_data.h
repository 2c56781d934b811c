#pragma once
// The player's whole progress: mode, levels and best scores per mode, coins, bought and
// equipped items, stock of battle supports and the daily check-in. The field order is also
// the element order of the save file.
#include <optional>
#include <vector>

#include "flow/the_enum_manager.h"

struct WeaponActived {
  TheEnumManager::WEAPON _weapon = TheEnumManager::WEAPON::weapon_defaul;
  bool IsActived = false;
  bool operator==(const WeaponActived&) const = default;
};
struct ShieldActived {
  TheEnumManager::SHIELD _shield = TheEnumManager::SHIELD::none;
  bool IsActived = false;
  bool operator==(const ShieldActived&) const = default;
};
struct HatActived {
  TheEnumManager::HAT _hat = TheEnumManager::HAT::none;
  bool IsActived = false;
  bool operator==(const HatActived&) const = default;
};
struct ArmorActived {
  TheEnumManager::ARMOR _armor = TheEnumManager::ARMOR::none;
  bool IsActived = false;
  bool operator==(const ArmorActived&) const = default;
};
struct Support {
  TheEnumManager::SUPPORT _support = TheEnumManager::SUPPORT::supper_arrow;
  int iValue = 0;  // grows only through engine::SaturatingAdd
  bool operator==(const Support&) const = default;
};

class ThePlayerData {
 public:
  TheEnumManager::GAME_MODE eGAME_MODE = TheEnumManager::GAME_MODE::campain;
  bool bFirstGame = false;
  int iCampaint_CurrentLevel = 1;
  int iNightmare_CurrentLevel = 1;
  int iCampaint_HighScore = 0;
  int iNightmare_HighScore = 0;
  int iCoin = 200;  // coins, like levels and stocks, grow only through engine::SaturatingAdd
  // The item lists do not exist until the first item of their kind is set.
  std::optional<std::vector<WeaponActived>> LIST_WEAPON_ACTIVED;
  std::optional<std::vector<ShieldActived>> LIST_SHIELD_ACTIVED;
  std::optional<std::vector<HatActived>> LIST_HAT_ACTIVED;
  std::optional<std::vector<ArmorActived>> LIST_ARMOR_ACTIVED;
  TheEnumManager::WEAPON WEAPON_IN_USE = TheEnumManager::WEAPON::weapon_defaul;
  TheEnumManager::SHIELD SHIELD_IN_USE = TheEnumManager::SHIELD::none;
  TheEnumManager::HAT HAT_N_USE = TheEnumManager::HAT::none;
  TheEnumManager::ARMOR CURRENT_ARMOR = TheEnumManager::ARMOR::none;
  std::vector<Support> LIST_SUPPORT;
  int iCurrentDay = -1;
  int iCheckInDay = 0;
  int iCheckInMonth = 0;
  int iCheckInYear = 0;

  bool operator==(const ThePlayerData&) const = default;

  // The level to play next in the current mode.
  int CURRENT_LEVEL() const;
  void CURRENT_LEVEL(int value);
  // The current mode's best score; a higher value is stored and posts OnHighScore.
  int HIGH_SCORE() const;
  void HIGH_SCORE(int value);
  // Progress in either mode unlocks items for both.
  int CURRENT_LEVEL_TO_UNLOCK_ITEM() const;

  bool IsItemActived(TheEnumManager::WEAPON item) const;
  bool IsItemActived(TheEnumManager::SHIELD item) const;
  bool IsItemActived(TheEnumManager::HAT item) const;
  bool IsItemActived(TheEnumManager::ARMOR item) const;
  void SetItemActive(TheEnumManager::WEAPON item, bool active);
  void SetItemActive(TheEnumManager::SHIELD item, bool active);
  void SetItemActive(TheEnumManager::HAT item, bool active);
  void SetItemActive(TheEnumManager::ARMOR item, bool active);

  // The stock entry of a support, or none.
  Support* GetSupport(TheEnumManager::SUPPORT support);
  const Support* GetSupport(TheEnumManager::SUPPORT support) const;
  void SetSupport(TheEnumManager::SUPPORT support, int value);

  // Takes today's check-in when it is due; answers whether it was taken.
  bool IsReadyToGetCheckIn();
  // The same against a given date (day of month, month 1 to 12, year).
  bool IsReadyToGetCheckIn(int day, int month, int year);
  static int GetCurrentDay();
  static int GetCurrentMonth();
  static int GetCurrentYear();
};
