// The shop's rules: what choosing an item leads to at each level and coin count, and that
// every purchase and change of equipment is in the save file when the call returns.
#include <climits>
#include <optional>

#include "fixture.h"
#include "progression/shop.h"

using namespace TheEnumManager;

namespace {

// The profile the save file holds now (the file decrypted and read back).
std::optional<ThePlayerData> Saved(const std::string& xml) {
  return progression::PlayerDataFromXml(xml).data;
}

class ShopTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    data = MakeDataManager();
  }
  ThePlayerData& P() { return data->THE_DATA_PLAYER; }
  // Both modes' current level (the level to play next).
  void Levels(int campaign, int nightmare) {
    P().iCampaint_CurrentLevel = campaign;
    P().iNightmare_CurrentLevel = nightmare;
  }
  ThePlayerData OnDisk() {
    std::optional<ThePlayerData> p = Saved(SavedXml());
    EXPECT_TRUE(p) << SavedXml();
    return p.value_or(ThePlayerData());
  }
  TheDataManager* data = nullptr;
};

WeaponData Bow(WEAPON w, int damage) {
  WeaponData d;
  d.eWeapon = w;
  d.iBaseDamage = damage;
  return d;
}

}  // namespace

// An item unlocks once its unlock level has been won in either mode: at the unlock level
// itself it is still locked, and a click only clicks back; below it the notice says so.
TEST_F(ShopTest, ChoosingFollowsTheUnlockLevelTheCoinsAndTheBuildMode) {
  HatData hat;
  hat.eHat = HAT::hat_5;
  hat.iConfig_Headshot = 4;  // 520 coins
  const int unlock = hat.LEVEL_UNLOCK();
  ASSERT_GT(unlock, 2);
  struct Case {
    int campaign, nightmare, coins;
    MODE mode;
    shop::Choice want;
  };
  const Case cases[] = {
      {unlock - 1, 1, 9999, MODE::Release, shop::Choice::not_enough_level},
      {unlock, 1, 9999, MODE::Release, shop::Choice::at_unlock_level},
      {1, unlock, 9999, MODE::Release, shop::Choice::at_unlock_level},
      {unlock + 1, 1, 9999, MODE::Release, shop::Choice::confirm},
      {1, unlock + 1, 9999, MODE::Release, shop::Choice::confirm},  // either mode unlocks
      {unlock + 1, 1, 520, MODE::Release, shop::Choice::confirm},   // exactly enough
      {unlock + 1, 1, 519, MODE::Release, shop::Choice::not_enough_coin},
      {1, 1, 520, MODE::Debug, shop::Choice::confirm},  // Debug sells before the level
      {1, 1, 519, MODE::Debug, shop::Choice::not_enough_coin},
  };
  for (const Case& c : cases) {
    Levels(c.campaign, c.nightmare);
    P().iCoin = c.coins;
    EXPECT_EQ(shop::Choose(hat, P(), c.mode), c.want)
        << "levels " << c.campaign << "/" << c.nightmare << ", " << c.coins << " coins, "
        << engine::MemberName(c.mode);
  }
  // Bought: choosing wears it, whatever the level and the coins.
  P().SetItemActive(HAT::hat_5, true);
  Levels(1, 1);
  P().iCoin = 0;
  EXPECT_EQ(shop::Choose(hat, P(), MODE::Release), shop::Choice::equip);
  // The default bow is always bought.
  EXPECT_EQ(shop::Choose(Bow(WEAPON::weapon_defaul, 20), P(), MODE::Release), shop::Choice::equip);
}

TEST_F(ShopTest, BuyingWithExactlyEnoughCoinsLeavesNoneAndIsSavedWithoutWearing) {
  const WeaponData bow = Bow(WEAPON::weapon_3, 50);  // 600 coins
  ASSERT_EQ(bow.PRICE(), 600);
  Levels(bow.LEVEL_UNLOCK() + 1, 1);
  P().iCoin = 600;
  ASSERT_TRUE(shop::Buy(*data, bow));
  EXPECT_EQ(P().iCoin, 0);
  EXPECT_TRUE(bow.ACTIVED(P()));
  EXPECT_EQ(P().WEAPON_IN_USE, WEAPON::weapon_defaul);
  ThePlayerData disk = OnDisk();
  EXPECT_EQ(disk.iCoin, 0);
  EXPECT_TRUE(disk.IsItemActived(WEAPON::weapon_3));
  EXPECT_EQ(disk.WEAPON_IN_USE, WEAPON::weapon_defaul);

  // Wearing it is saved too.
  EXPECT_TRUE(shop::Equip(*data, bow));
  EXPECT_EQ(OnDisk().WEAPON_IN_USE, WEAPON::weapon_3);
}

// A purchase whose coins went elsewhere after the row asked, or a second purchase of the
// same item, changes nothing: no coins below zero, nothing written.
TEST_F(ShopTest, APurchaseTheCoinsNoLongerCoverIsRefused) {
  ShieldData shield;
  shield.eShield = SHIELD::shield_2;
  shield.iConfig_BaseDefense = 4;  // 600 coins
  P().iCoin = 599;
  ASSERT_TRUE(data->SaveDataPlayer());
  const std::string before = SavedXml();
  EXPECT_FALSE(shop::Buy(*data, shield));
  EXPECT_EQ(P().iCoin, 599);
  EXPECT_FALSE(shield.ACTIVED(P()));
  EXPECT_EQ(SavedXml(), before);

  P().iCoin = 1200;
  ASSERT_TRUE(shop::Buy(*data, shield));
  EXPECT_FALSE(shop::Buy(*data, shield));
  EXPECT_EQ(P().iCoin, 600);
  EXPECT_EQ(OnDisk().iCoin, 600);
}

TEST_F(ShopTest, TakingOffAnArmourEmptiesItsSlotOnDiskWhileABowStays) {
  ArmorData armor;
  armor.eArmor = ARMOR::armor_2;
  P().SetItemActive(ARMOR::armor_2, true);
  ASSERT_TRUE(shop::Equip(*data, armor));
  EXPECT_EQ(OnDisk().CURRENT_ARMOR, ARMOR::armor_2);
  EXPECT_TRUE(shop::Remove(*data, armor));
  EXPECT_EQ(P().CURRENT_ARMOR, ARMOR::none);
  EXPECT_EQ(OnDisk().CURRENT_ARMOR, ARMOR::none);
  EXPECT_TRUE(OnDisk().IsItemActived(ARMOR::armor_2));  // still owned

  const WeaponData bow = Bow(WEAPON::weapon_defaul, 20);
  EXPECT_FALSE(shop::Remove(*data, bow));
  EXPECT_EQ(OnDisk().WEAPON_IN_USE, WEAPON::weapon_defaul);
}

TEST_F(ShopTest, ASupportCostsItsPriceForOneMoreAndIsSaved) {
  SupportData freeze;
  freeze.eSupport = SUPPORT::freeze;
  freeze.iPrice = 100;
  P().SetSupport(SUPPORT::freeze, 2);
  P().iCoin = 99;
  EXPECT_FALSE(shop::BuySupport(*data, freeze));
  EXPECT_EQ(P().iCoin, 99);
  EXPECT_EQ(freeze.GetCurrentValue(P()), 2);

  P().iCoin = 100;
  ASSERT_TRUE(shop::BuySupport(*data, freeze));
  EXPECT_EQ(P().iCoin, 0);
  ThePlayerData disk = OnDisk();
  EXPECT_EQ(disk.iCoin, 0);
  ASSERT_NE(disk.GetSupport(SUPPORT::freeze), nullptr);
  EXPECT_EQ(disk.GetSupport(SUPPORT::freeze)->iValue, 3);
}

// Without a store a paid pack grants nothing; the Debug build mode grants it at once, and
// the coins stop at the largest amount instead of wrapping round.
TEST_F(ShopTest, APaidPackIsGrantedOnlyInDebugAndItsCoinsSaturate) {
  IAPdata pack;
  pack.eIapPackage = IAP_PACKAGE::pack_3;
  pack.iCoinToAdd = 3500;
  P().iCoin = 10;
  ASSERT_TRUE(data->SaveDataPlayer());
  const std::string before = SavedXml();
  data->eMode = MODE::Release;
  EXPECT_EQ(shop::BuyPack(*data, pack), shop::PackPurchase::no_store);
  EXPECT_EQ(P().iCoin, 10);
  EXPECT_EQ(SavedXml(), before);

  struct Counter {
    void On() { ++posts; }
    int posts = 0;
  } counter;
  TheEventManager::OnUpdateInfo += GameEvent(&counter, &Counter::On);
  data->eMode = MODE::Debug;
  EXPECT_EQ(shop::BuyPack(*data, pack), shop::PackPurchase::granted);
  EXPECT_EQ(P().iCoin, 3510);
  EXPECT_EQ(OnDisk().iCoin, 3510);
  EXPECT_EQ(counter.posts, 1);

  P().iCoin = INT_MAX - 100;
  shop::GetPack(*data, pack);
  EXPECT_EQ(P().iCoin, INT_MAX);
  EXPECT_EQ(OnDisk().iCoin, INT_MAX);
  TheEventManager::OnUpdateInfo -= GameEvent(&counter, &Counter::On);
}
