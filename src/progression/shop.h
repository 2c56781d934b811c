#pragma once
// The shop's rules: what a click on an item's row leads to, and the purchases and changes of
// equipment, each written to the save file before it returns, so that one made a moment
// before the game is killed is kept. The rows on screen (screens/popups/shop_tracks.h) play
// the sounds and open the notices that these answers call for.
#include "progression/iap_manager.h"
#include "progression/item_data.h"
#include "progression/the_data_manager.h"

namespace shop {

// What choosing the row of a weapon, shield, hat or armour leads to.
enum class Choice {
  equip,             // bought already: wear it
  not_enough_level,  // locked, its unlock level not reached: the notice says so
  at_unlock_level,   // locked at its unlock level itself (unlocked once that level is won)
  not_enough_coin,   // the notice says so
  confirm,           // ask whether to buy it
};

// The Debug build mode sells items before their unlock level.
template <class Item>
Choice Choose(const Item& item, const ThePlayerData& profile, TheEnumManager::MODE mode) {
  if (item.ACTIVED(profile)) return Choice::equip;
  if (!item.UNLOCK(profile) && mode != TheEnumManager::MODE::Debug)
    return profile.CURRENT_LEVEL_TO_UNLOCK_ITEM() < item.LEVEL_UNLOCK() ? Choice::not_enough_level
                                                                        : Choice::at_unlock_level;
  return profile.iCoin < item.PRICE() ? Choice::not_enough_coin : Choice::confirm;
}

// Pays the price and marks the item bought, without wearing it. Refused, changing nothing,
// when it is bought already or the coins no longer cover the price (they may have gone on
// something else since the row asked).
template <class Item>
bool Buy(TheDataManager& data, const Item& item) {
  ThePlayerData& profile = data.THE_DATA_PLAYER;
  if (item.ACTIVED(profile) || profile.iCoin < item.PRICE()) return false;
  profile.iCoin -= item.PRICE();
  data.SetItemActived(item, true);
  return true;
}

// Wears the item. Answers whether the profile was saved.
template <class Item>
bool Equip(TheDataManager& data, const Item& item) {
  return data.SetItemCurrent(item, true);
}

// Takes the item off, leaving that slot empty; a weapon cannot be taken off.
template <class Item>
bool Remove(TheDataManager& data, const Item& item) {
  return data.SetItemCurrent(item, false);
}

// One more of a battle support for its price; refused when the coins do not cover it.
bool BuySupport(TheDataManager& data, const SupportData& support);

// What buying a coin pack did.
enum class PackPurchase {
  video,     // the free pack: a rewarded video was asked for, whose reward note pays it
  granted,   // the Debug build mode: its coins were added at once
  no_store,  // a paid pack: there is no store to pay in, nothing changed
};
PackPurchase BuyPack(TheDataManager& data, const IAPdata& pack);
// Grants a pack: its coins are added (up to the largest amount a profile holds), the profile
// is saved and OnUpdateInfo posted.
void GetPack(TheDataManager& data, const IAPdata& pack);

}  // namespace shop
