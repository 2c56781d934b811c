/*
 * Reads and changes the player's progress by the selected mode, by item lists created on demand
 * and by the calendar date. Queries and changes for the four equipment kinds go through two
 * templates, which take a pointer to the member holding the item. Changes stay in memory: saving
 * is left to the caller, and only a new best score posts an event.
 */
#include "progression/the_player_data.h"

#include <ctime>
#include <limits>

#include "flow/the_event_manager.h"

using namespace TheEnumManager;

namespace {
template <class List, class Item, class Key>
bool IsActived(const std::optional<List>& list, Item item, Key key) {
  if (!list) return false;
  for (const auto& entry : *list)
    if (entry.*key == item && entry.IsActived) return true;
  return false;
}

// Updates the first match and appends only when there is none. Setting an item inactive also
// creates the list and an inactive entry.
template <class List, class Item, class Key>
void SetActive(std::optional<List>& list, Item item, bool active, Key key) {
  if (!list) list.emplace();
  for (auto& entry : *list) {
    if (entry.*key == item) {
      entry.IsActived = active;
      return;
    }
  }
  typename List::value_type entry;
  entry.*key = item;
  entry.IsActived = active;
  list->push_back(entry);
}

std::tm LocalToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}
}  // namespace

int ThePlayerData::CURRENT_LEVEL() const {
  return eGAME_MODE == GAME_MODE::nightmare ? iNightmare_CurrentLevel : iCampaint_CurrentLevel;
}

void ThePlayerData::CURRENT_LEVEL(int value) {
  if (eGAME_MODE == GAME_MODE::campain)
    iCampaint_CurrentLevel = value;
  else if (eGAME_MODE == GAME_MODE::nightmare)
    iNightmare_CurrentLevel = value;
}

int ThePlayerData::HIGH_SCORE() const {
  return eGAME_MODE == GAME_MODE::nightmare ? iNightmare_HighScore : iCampaint_HighScore;
}

void ThePlayerData::HIGH_SCORE(int value) {
  int* stored = nullptr;
  if (eGAME_MODE == GAME_MODE::campain)
    stored = &iCampaint_HighScore;
  else if (eGAME_MODE == GAME_MODE::nightmare)
    stored = &iNightmare_HighScore;
  // An equal score is no record: with 500 stored, 500 returns here, while 501 is stored before the
  // event, so listeners read the new value.
  if (!stored || *stored >= value) return;
  *stored = value;
  TheEventManager::PostGameEvent_OnHighScore();
}

int ThePlayerData::CURRENT_LEVEL_TO_UNLOCK_ITEM() const {
  return iCampaint_CurrentLevel > iNightmare_CurrentLevel ? iCampaint_CurrentLevel
                                                          : iNightmare_CurrentLevel;
}

bool ThePlayerData::IsItemActived(WEAPON item) const {
  return IsActived(LIST_WEAPON_ACTIVED, item, &WeaponActived::_weapon);
}
bool ThePlayerData::IsItemActived(SHIELD item) const {
  return IsActived(LIST_SHIELD_ACTIVED, item, &ShieldActived::_shield);
}
bool ThePlayerData::IsItemActived(HAT item) const {
  return IsActived(LIST_HAT_ACTIVED, item, &HatActived::_hat);
}
bool ThePlayerData::IsItemActived(ARMOR item) const {
  return IsActived(LIST_ARMOR_ACTIVED, item, &ArmorActived::_armor);
}

void ThePlayerData::SetItemActive(WEAPON item, bool active) {
  SetActive(LIST_WEAPON_ACTIVED, item, active, &WeaponActived::_weapon);
}
void ThePlayerData::SetItemActive(SHIELD item, bool active) {
  SetActive(LIST_SHIELD_ACTIVED, item, active, &ShieldActived::_shield);
}
void ThePlayerData::SetItemActive(HAT item, bool active) {
  SetActive(LIST_HAT_ACTIVED, item, active, &HatActived::_hat);
}
void ThePlayerData::SetItemActive(ARMOR item, bool active) {
  SetActive(LIST_ARMOR_ACTIVED, item, active, &ArmorActived::_armor);
}

Support* ThePlayerData::GetSupport(SUPPORT support) {
  for (Support& entry : LIST_SUPPORT)
    if (entry._support == support) return &entry;
  return nullptr;
}

const Support* ThePlayerData::GetSupport(SUPPORT support) const {
  // The other overload only searches, so casting const away changes nothing.
  return const_cast<ThePlayerData*>(this)->GetSupport(support);
}

void ThePlayerData::SetSupport(SUPPORT support, int value) {
  if (Support* entry = GetSupport(support)) {
    entry->iValue = value;
    return;
  }
  // Appending can move the vector's storage, so pointers from an earlier GetSupport must not be
  // kept across this call.
  LIST_SUPPORT.push_back({support, value});
}

bool ThePlayerData::IsReadyToGetCheckIn() {
  return IsReadyToGetCheckIn(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
}

// A true answer has already recorded the date, so asking again with the same date answers false.
// After 31 January, 1 February is due because month 2 > 1, although the day is smaller.
bool ThePlayerData::IsReadyToGetCheckIn(int day, int month, int year) {
  // Each part is compared on its own, not the whole date.
  bool ready = year > iCheckInYear || month > iCheckInMonth || day > iCheckInDay;
  if (!ready) return false;
  // The count starts at -1, so the first check-in makes it 0; it stops at the largest int instead
  // of overflowing.
  if (iCurrentDay < std::numeric_limits<int>::max()) iCurrentDay += 1;
  iCheckInDay = day;
  iCheckInMonth = month;
  iCheckInYear = year;
  return true;
}

int ThePlayerData::GetCurrentDay() { return LocalToday().tm_mday; }
// tm_mon counts from 0 and, below, tm_year from 1900.
int ThePlayerData::GetCurrentMonth() { return LocalToday().tm_mon + 1; }
int ThePlayerData::GetCurrentYear() { return LocalToday().tm_year + 1900; }
