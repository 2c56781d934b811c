// The item catalogue: lookups, the item properties on the profile, fighters' health, damage
// and equipment, and the content files it is read from.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/content.h"
#include "fixture.h"
#include "flow/game_math.h"
#include "progression/catalogue.h"
#include "progression/startup.h"
#include "progression/the_weapon_manager.h"

using namespace TheEnumManager;
using json = nlohmann::json;

namespace {
// Runs the item catalogue as shipped in the content folder through its lookups, prices, unlock
// rules and fighter stats, then checks how loading fails on damaged copies. The loaded Catalogue
// goes to StartPersistentManagers, which sets up the data manager and the weapon manager; tests
// ask the weapon manager for records and pass those the profile held by the data manager. Writes
// that must reach the save file go through the data manager, and the tests read that file back. A
// failed load is reported here and answered with an empty Catalogue, so the missing result is not
// dereferenced. The second fixture starts no managers and works on a private copy of the files.
Catalogue GameCatalogue() {
  CatalogueLoad load =
      LoadCatalogue(std::filesystem::path(ARROWDUEL_SOURCE_DIR) / "content" / "catalogue");
  EXPECT_TRUE(load.catalogue) << load.error;
  return load.catalogue ? *load.catalogue : Catalogue{};
}
}  // namespace

class CatalogueTest : public ProgressionTest {
 protected:
  // The base SetUp has to run first, since the managers start in the world and data folder it
  // prepares. The assertions here are fatal, and GoogleTest then skips the test body, so the tests
  // can use data_ and holder_ without checking them again.
  void SetUp() override {
    ProgressionTest::SetUp();
    catalogue_ = GameCatalogue();
    ASSERT_TRUE(progression::StartPersistentManagers(catalogue_));
    data_ = TheDataManager::Instance();
    holder_ = TheWeaponManager::Instance();
    ASSERT_TRUE(data_ && holder_);
  }
  ThePlayerData& profile() { return data_->THE_DATA_PLAYER; }
  // Gives the raw bytes of the save file, still encrypted, which suits comparing before and after;
  // SavedXml is the one that decrypts. A missing file reads as an empty string.
  std::string FileNow() const {
    auto t = engine::ReadFileText(SaveFile());
    return t ? *t : "";
  }

  // Kept after start-up because one test starts the managers a second time from the same
  // catalogue.
  Catalogue catalogue_;
  // Both pointers are borrowed: the managers live in the world. After World::Clear they dangle,
  // and so do records reached through them.
  TheDataManager* data_ = nullptr;
  TheWeaponManager* holder_ = nullptr;
};

// Walks every value of each enum, so a new member without a record in the content files fails here
// under its own name. Weapons and supports are also checked for carrying the key they were asked
// for, which is why their null checks are fatal: the next line dereferences the record.
TEST_F(CatalogueTest, EveryMemberHasItsRecord) {
  for (WEAPON w : AllValues<WEAPON>()) {
    ASSERT_NE(holder_->GetWeapon(w), nullptr) << ToString(w);
    EXPECT_EQ(holder_->GetWeapon(w)->eWeapon, w);
  }
  for (SHIELD s : AllValues<SHIELD>()) EXPECT_NE(holder_->GetShield(s), nullptr) << ToString(s);
  for (HAT h : AllValues<HAT>()) EXPECT_NE(holder_->GetHat(h), nullptr) << ToString(h);
  for (ARMOR a : AllValues<ARMOR>()) EXPECT_NE(holder_->GetArmor(a), nullptr) << ToString(a);
  for (SUPPORT s : AllValues<SUPPORT>()) {
    ASSERT_NE(holder_->GetSupport(s), nullptr) << ToString(s);
    EXPECT_EQ(holder_->GetSupport(s)->_supportData.eSupport, s);
  }
  for (KIND_OF_CHARACTER k : AllValues<KIND_OF_CHARACTER>())
    EXPECT_NE(holder_->GetCharacterData(k), nullptr) << ToString(k);
  for (IAP_PACKAGE p : AllValues<IAP_PACKAGE>())
    EXPECT_NE(data_->m_IapMananger.GetIapPack(p), nullptr) << ToString(p);
  EXPECT_EQ(data_->eMode, MODE::Release);
  EXPECT_FALSE(data_->GAME_INFO.strEmailReport.empty());
  EXPECT_FALSE(data_->GAME_INFO.strLinkLike.empty());
}

// With two records for one key the earlier one in the list wins. HAT::none gives null here because
// the list was replaced by two hat_2 records; the shipped list does have a none record. A value
// outside the enum, such as 99, and an emptied list also end in null.
TEST_F(CatalogueTest, LookupsAnswerTheFirstRecordOrNone) {
  holder_->LIST_HAT.clear();
  HatData a, b;
  a.eHat = b.eHat = HAT::hat_2;
  a.strName = "first";
  b.strName = "second";
  holder_->LIST_HAT = {a, b};
  EXPECT_EQ(holder_->GetHat(HAT::hat_2)->strName, "first");
  EXPECT_EQ(holder_->GetHat(HAT::none), nullptr);
  EXPECT_EQ(holder_->GetWeapon(static_cast<WEAPON>(99)), nullptr);
  holder_->LIST_SUPPORT.clear();
  EXPECT_EQ(holder_->GetSupport(SUPPORT::freeze), nullptr);
}

TEST_F(CatalogueTest, ThePlayersShopRisesWithTheLevels) {
  // Every further shop item unlocks later, costs more and is stronger than the one before.
  int lastLevel = -1, lastPrice = -1;
  // Starting from -1 lets the first weapon pass with unlock level 0. As a weapon's price is a
  // fixed multiple of its base damage, a rising price also means rising damage.
  for (int i = 0; i < 14; ++i) {
    const WeaponData* w = holder_->GetWeapon(static_cast<WEAPON>(i));
    EXPECT_GT(w->LEVEL_UNLOCK(), lastLevel) << i;
    EXPECT_GT(w->PRICE(), lastPrice) << i;
    lastLevel = w->LEVEL_UNLOCK();
    lastPrice = w->PRICE();
  }
  // Counts from 1 because value 0 is the none record, whose price is 0. With last starting at 0,
  // the first real item must already cost something.
  auto rising = [](auto get, int count) {
    int last = 0;
    for (int i = 1; i <= count; ++i) {
      int price = get(i);
      EXPECT_GT(price, last) << i;
      last = price;
    }
  };
  rising([&](int i) { return holder_->GetShield(static_cast<SHIELD>(i))->PRICE(); }, 8);
  rising([&](int i) { return holder_->GetHat(static_cast<HAT>(i))->PRICE(); }, 8);
  rising([&](int i) { return holder_->GetArmor(static_cast<ARMOR>(i))->PRICE(); }, 6);
  EXPECT_EQ(holder_->GetShield(SHIELD::none)->PRICE(), 0);
}

// The records are built by hand, so changes to the content files can't disturb the sums. The unit
// prices that follow are 12 per point of damage (10 gives 120), 150 per point of defence (4 gives
// 600), 130 per headshot point (3 gives 390) and 3 per health point (50 gives 150).
TEST_F(CatalogueTest, PricesAreStrengthTimesTheUnitPrice) {
  WeaponData w;
  w.iBaseDamage = 10;
  ShieldData s;
  s.iConfig_BaseDefense = 4;
  HatData h;
  h.iConfig_Headshot = 3;
  ArmorData a;
  a.iConfig_HP = 50;
  EXPECT_EQ(w.PRICE(), 120);
  EXPECT_EQ(s.PRICE(), 600);
  EXPECT_EQ(h.PRICE(), 390);
  EXPECT_EQ(a.PRICE(), 150);
}

TEST_F(CatalogueTest, BoughtAndEquippedLiveInTheProfile) {
  const WeaponData* defaul = holder_->GetWeapon(WEAPON::weapon_defaul);
  const WeaponData* bow = holder_->GetWeapon(WEAPON::weapon_4);
  EXPECT_TRUE(defaul->ACTIVED(profile())) << "the default weapon is owned from the start";
  // The list of bought weapons is still unset in a new profile, so the default weapon counts as
  // owned without an entry in it.
  EXPECT_FALSE(profile().LIST_WEAPON_ACTIVED);
  EXPECT_TRUE(defaul->IS_CURRENT(profile()));
  EXPECT_FALSE(bow->ACTIVED(profile()));

  // The setters on the data manager change the profile and save it as well. Looking in SavedXml
  // rather than in the profile is what proves the write.
  EXPECT_TRUE(data_->SetItemActived(*bow, true));
  EXPECT_TRUE(bow->ACTIVED(profile()));
  EXPECT_NE(SavedXml().find("<_weapon>weapon_4</_weapon>"), std::string::npos);
  EXPECT_TRUE(data_->SetItemCurrent(*bow, true));
  EXPECT_TRUE(bow->IS_CURRENT(profile()));
  EXPECT_FALSE(defaul->IS_CURRENT(profile()));
  EXPECT_NE(SavedXml().find("<WEAPON_IN_USE>weapon_4<"), std::string::npos);

  // A weapon cannot be taken off: nothing changes, nothing is written.
  std::string before = FileNow();
  // Removing the file first turns it into a write detector: if the refused call saved anyway, the
  // file would be back. The bytes kept in before are restored afterwards for the steps that
  // follow.
  std::filesystem::remove(SaveFile());
  EXPECT_FALSE(data_->SetItemCurrent(*bow, false));
  EXPECT_EQ(profile().WEAPON_IN_USE, WEAPON::weapon_4);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  WriteSaveFile(before);

  const ShieldData* shield = holder_->GetShield(SHIELD::shield_2);
  // In a new profile the none shield counts as worn but not as bought, so the two questions have
  // to be asked separately.
  EXPECT_TRUE(holder_->GetShield(SHIELD::none)->IS_CURRENT(profile()));
  EXPECT_FALSE(holder_->GetShield(SHIELD::none)->ACTIVED(profile()));
  data_->SetItemActived(*shield, true);
  data_->SetItemCurrent(*shield, true);
  EXPECT_EQ(profile().SHIELD_IN_USE, SHIELD::shield_2);
  // Unlike a weapon, a shield can be taken off: the slot falls back to none, the call reports
  // success and the change is saved.
  EXPECT_TRUE(data_->SetItemCurrent(*shield, false));
  EXPECT_EQ(profile().SHIELD_IN_USE, SHIELD::none);
  EXPECT_NE(SavedXml().find("<SHIELD_IN_USE>none<"), std::string::npos);
  EXPECT_TRUE(shield->ACTIVED(profile())) << "taking off keeps it bought";

  const HatData* hat = holder_->GetHat(HAT::hat_5);
  // The hat has not been bought at this point, yet it is put on and saved. SetItemCurrent does not
  // check ownership, so a caller that cares has to ask ACTIVED first.
  data_->SetItemCurrent(*hat, true);
  EXPECT_NE(SavedXml().find("<HAT_N_USE>hat_5<"), std::string::npos);
  const ArmorData* armour = holder_->GetArmor(ARMOR::armor_3);
  data_->SetItemActived(*armour, true);
  data_->SetItemCurrent(*armour, true);
  EXPECT_EQ(profile().CURRENT_ARMOR, ARMOR::armor_3);
  data_->SetItemCurrent(*armour, false);
  EXPECT_EQ(profile().CURRENT_ARMOR, ARMOR::none);
  EXPECT_TRUE(profile().IsItemActived(ARMOR::armor_3));
}

// The records answer for the profile they are handed, never for the live one, and never
// save: the shop can try a purchase on a copy, and only the data manager writes the file.
TEST_F(CatalogueTest, RecordsWorkOnTheProfileTheyAreGivenAndNeverSave) {
  // Saving first gives a known file to compare with at the end.
  ASSERT_TRUE(data_->SaveDataPlayer());
  const std::string file = FileNow();
  // A separate copy, so changes to trial can't reach the live profile. Level 60 is past the 26
  // that shield_3 needs, while the live profile is still at its starting level; UNLOCK must
  // therefore answer differently for the two.
  ThePlayerData trial = profile();
  trial.iCampaint_CurrentLevel = 60;
  const WeaponData* bow = holder_->GetWeapon(WEAPON::weapon_4);
  const ShieldData* shield = holder_->GetShield(SHIELD::shield_3);
  const SupportData& freeze = holder_->GetSupport(SUPPORT::freeze)->_supportData;

  // The form with a second argument writes to the profile it is given; the form without one just
  // reads.
  bow->ACTIVED(trial, true);
  EXPECT_TRUE(bow->IS_CURRENT(trial, true));
  shield->ACTIVED(trial, true);
  shield->IS_CURRENT(trial, true);
  freeze.SetValue(trial, 9);
  EXPECT_TRUE(bow->ACTIVED(trial));
  EXPECT_TRUE(bow->IS_CURRENT(trial));
  EXPECT_TRUE(shield->UNLOCK(trial));
  EXPECT_EQ(freeze.GetCurrentValue(trial), 9);

  EXPECT_FALSE(bow->ACTIVED(profile())) << "the live profile is untouched";
  EXPECT_FALSE(bow->IS_CURRENT(profile()));
  EXPECT_FALSE(shield->UNLOCK(profile()));
  EXPECT_EQ(freeze.GetCurrentValue(profile()), 0);
  EXPECT_EQ(FileNow(), file) << "nothing was saved";

  // Without any manager the records still answer.
  const WeaponData bowRecord = *bow;
  const ShieldData shieldRecord = *shield;
  engine::World::Get().Clear();
  ASSERT_EQ(TheDataManager::Instance(), nullptr);
  EXPECT_TRUE(shieldRecord.ACTIVED(trial));
  // At level 10 the bonus is 18, and nightmare doubles the sum of base damage and bonus, not the
  // bonus alone.
  EXPECT_EQ(bowRecord.DAMAGE_FOR_ENEMY(10, GAME_MODE::nightmare), 2 * (bowRecord.iBaseDamage + 18));
}

// An item opens when the current level is greater than its unlock level, in the campaign or in
// nightmare. Equal is not enough, because being on level 5 means it has not been won yet.
TEST_F(CatalogueTest, ItemsUnlockOnceTheirLevelIsWonInEitherMode) {
  WeaponData first, fifth;
  fifth.eWeapon = WEAPON::weapon_2;
  EXPECT_EQ(first.LEVEL_UNLOCK(), 0);
  EXPECT_EQ(fifth.LEVEL_UNLOCK(), 5);
  EXPECT_TRUE(first.UNLOCK(profile()));
  EXPECT_FALSE(fifth.UNLOCK(profile()));
  profile().iCampaint_CurrentLevel = 5;
  EXPECT_FALSE(fifth.UNLOCK(profile()));
  // The campaign stays at 5, which alone does not open an item of level 5, so the nightmare level
  // of 6 must be what opens it.
  profile().iNightmare_CurrentLevel = 6;
  EXPECT_TRUE(fifth.UNLOCK(profile())) << "nightmare progress counts while playing the campaign";

  const ShieldData* shield = holder_->GetShield(SHIELD::shield_1);  // level 10
  const HatData* hat = holder_->GetHat(HAT::hat_1);                 // level 9
  const ArmorData* armour = holder_->GetArmor(ARMOR::armor_1);      // level 12
  EXPECT_EQ(shield->LEVEL_UNLOCK(), 10);
  EXPECT_EQ(hat->LEVEL_UNLOCK(), 9);
  EXPECT_EQ(armour->LEVEL_UNLOCK(), 12);
  // Level 10 splits the three items: the hat at 9 is open, the shield at 10 is still closed. Level
  // 11 then opens the shield and leaves the armour at 12 closed. Nightmare is still at 6 and opens
  // none of them.
  profile().iCampaint_CurrentLevel = 10;
  EXPECT_TRUE(hat->UNLOCK(profile()));
  EXPECT_FALSE(shield->UNLOCK(profile()));
  profile().iCampaint_CurrentLevel = 11;
  EXPECT_TRUE(shield->UNLOCK(profile()));
  EXPECT_FALSE(armour->UNLOCK(profile()));
}

// The numbers fit base damage plus 1.8 per level with the fraction dropped: level 1 gives 10 + 1 =
// 11, level 5 gives 10 + 9 = 19, level 10 gives 10 + 18 = 28. Nightmare doubles that to 56, and
// the boss figure is three times the enemy figure, 84 or 168. Damage to the player's character
// stays at the plain base in both modes.
TEST_F(CatalogueTest, EnemyDamageGrowsWithTheLevelAndDoublesInNightmare) {
  WeaponData w;
  w.iBaseDamage = 10;
  struct Case {
    int level;
    GAME_MODE mode;
    int enemy, boss;
  };
  for (Case c : {Case{10, GAME_MODE::campain, 28, 84}, Case{10, GAME_MODE::nightmare, 56, 168},
                 Case{1, GAME_MODE::campain, 11, 33}, Case{5, GAME_MODE::campain, 19, 57},
                 Case{100, GAME_MODE::campain, 190, 570}}) {
    EXPECT_EQ(w.DAMAGE_FOR_ENEMY(c.level, c.mode), c.enemy) << c.level;
    EXPECT_EQ(w.DAMAGE_FOR_BOSS(c.level, c.mode), c.boss) << c.level;
    EXPECT_EQ(w.DAMAGE_FOR_CHARACTER(), 10);
  }
}

// The speeds fit 9 / distance held between 0.4 and 1: 12 gives 0.75, 18 gives 0.5, and 30 would
// give 0.3 but is raised to 0.4. Distance 0 ends at the upper bound and a negative distance at the
// lower one. A fireball flies at a fifth of the arrow's speed.
TEST_F(CatalogueTest, FlightSpeedByDistance) {
  WeaponData arrow, fire;
  fire.eKindOfArrow = KIND_OF_ARROW::fireball;
  struct Case {
    float distance, speed;
  };
  for (Case c : {Case{4.5f, 1.0f}, Case{9.0f, 1.0f}, Case{12.0f, 0.75f}, Case{18.0f, 0.5f},
                 Case{30.0f, 0.4f}, Case{0.0f, 1.0f}, Case{-3.0f, 0.4f}}) {
    EXPECT_FLOAT_EQ(arrow.GetSpeed(c.distance), c.speed) << c.distance;
    EXPECT_FLOAT_EQ(fire.GetSpeed(c.distance), c.speed * 0.2f) << c.distance;
  }
}

// Enemy health fits a rise of about 2.3 per level, cut to a whole number and capped at 200: level
// 20 gives 150 + 46 = 196, level 40 hits the cap. Nightmare doubles after the cap, hence 400. A
// boss has a multiple of the enemy's health that steps up with the level: 10 times at 20, 15 at
// 21, 20 at 51 and 80, 30 at 81. So level 21 gives 198 * 15 = 2970.
TEST_F(CatalogueTest, HealthOfPlayerEnemiesAndBosses) {
  CharacterData enemy;
  enemy.eKindOfCharacter = KIND_OF_CHARACTER::enemy_soldier;
  enemy.iBaseHp = 150;
  CharacterData player;
  player.iBaseHp = 100;
  struct Case {
    int level;
    GAME_MODE mode;
    int hp, boss;
  };
  for (Case c :
       {Case{40, GAME_MODE::campain, 200, 3000}, Case{40, GAME_MODE::nightmare, 400, 6000},
        Case{1, GAME_MODE::campain, 152, 1520}, Case{20, GAME_MODE::campain, 196, 1960},
        Case{21, GAME_MODE::campain, 198, 2970}, Case{51, GAME_MODE::campain, 200, 4000},
        Case{80, GAME_MODE::campain, 200, 4000}, Case{81, GAME_MODE::nightmare, 400, 12000}}) {
    EXPECT_EQ(enemy.BASE_HP(c.level, c.mode), c.hp) << c.level;
    EXPECT_EQ(enemy.BASE_HP_BOSS(c.level, c.mode), c.boss) << c.level;
    EXPECT_EQ(player.BASE_HP(c.level, c.mode), 100)
        << "the player's health does not grow with the level";
  }
}

// The value is a time in seconds, so a smaller number means a faster attacker. The levels sit on
// both sides of each step: 4 and 5, 9 and 10, 29 and 30. Beyond 30 it stays at 4.
TEST_F(CatalogueTest, AttackSpeedByLevel) {
  CharacterData enemy;
  for (auto [level, seconds] : std::map<int, float>{{1, 7.0f},
                                                    {4, 7.0f},
                                                    {5, 6.0f},
                                                    {9, 6.0f},
                                                    {10, 5.0f},
                                                    {29, 5.0f},
                                                    {30, 4.0f},
                                                    {300, 4.0f}}) {
    EXPECT_FLOAT_EQ(enemy.GetAttackSpeed(level), seconds) << level;
  }
}

// For the player's kind, equipment is read from the profile handed in, so changing its four slots
// changes the answers at once. An empty slot gives the catalogue's none record as long as there is
// one; callers must be ready for null when there is not.
TEST_F(CatalogueTest, ThePlayersEquipmentIsWhatTheProfileWears) {
  CharacterData* player = holder_->GetCharacterData(KIND_OF_CHARACTER::character);
  const TheWeaponManager& h = *holder_;
  EXPECT_EQ(h.GetWeapon(*player, profile())->eWeapon, WEAPON::weapon_defaul);
  EXPECT_EQ(h.GetHat(*player, profile())->eHat, HAT::none) << "the catalogue's none record";
  EXPECT_EQ(h.GetShield(*player, profile())->eShield, SHIELD::none);
  EXPECT_EQ(h.GetArrmor(*player, profile())->eArmor, ARMOR::none);
  profile().WEAPON_IN_USE = WEAPON::weapon_9;
  profile().HAT_N_USE = HAT::hat_3;
  profile().SHIELD_IN_USE = SHIELD::shield_6;
  profile().CURRENT_ARMOR = ARMOR::armor_2;
  EXPECT_EQ(h.GetWeapon(*player, profile())->eWeapon, WEAPON::weapon_9);
  EXPECT_EQ(h.GetHat(*player, profile())->eHat, HAT::hat_3);
  EXPECT_EQ(h.GetShield(*player, profile())->eShield, SHIELD::shield_6);
  EXPECT_EQ(h.GetArrmor(*player, profile())->eArmor, ARMOR::armor_2);
  EXPECT_EQ(h.GetWeapon(WEAPON::fireball_boss)->eWeapon, WEAPON::fireball_boss);
  // Without a none record, going bare is none.
  holder_->LIST_HAT.erase(holder_->LIST_HAT.begin());
  profile().HAT_N_USE = HAT::none;
  EXPECT_EQ(h.GetHat(*player, profile()), nullptr);
  // The profile still wears armor_2 here, so null shows that an enemy archer does not pick up the
  // player's armour.
  EXPECT_EQ(h.GetArrmor(*holder_->GetCharacterData(KIND_OF_CHARACTER::enemy_archer), profile()),
            nullptr);
}

TEST_F(CatalogueTest, EnemyEquipmentStrengthFollowsTheLevel) {
  CharacterData* archer = holder_->GetCharacterData(KIND_OF_CHARACTER::enemy_archer);
  // A multiple of 101, the number of equally likely draws from 0 to 100: each share of 1 in 101 is
  // worth 40 of the 4040 calls. The bounds below are loose enough for ordinary random scatter.
  const int draws = 4040;
  struct Share {
    int weak = 0, medium = 0, strong = 0, none = 0;
  };
  auto hats = [&](int level) {
    Profile(level, GAME_MODE::campain);
    Share s;
    for (int i = 0; i < draws; ++i) {
      // Every call makes a new draw. A null and a none record both mean a bare head, so they are
      // counted together.
      const HatData* h = holder_->GetHat(*archer, profile());
      if (!h || h->eHat == HAT::none)
        ++s.none;
      else if (h->eStrong == KIND_OF_ITEM_STRONG::weak)
        ++s.weak;
      else if (h->eStrong == KIND_OF_ITEM_STRONG::medium)
        ++s.medium;
      else
        ++s.strong;
    }
    return s;
  };
  // Level 3: a weak hat in 11 of 101 draws, else none.
  Share low = hats(3);
  EXPECT_NEAR(low.weak, draws * 11 / 101, 80);
  EXPECT_EQ(low.medium + low.strong, 0);
  // Level 30: weak 51, medium 10, strong 5 of 101 (a strong hat is not always found).
  Share mid = hats(30);
  EXPECT_NEAR(mid.weak, draws * 51 / 101, 120);
  EXPECT_NEAR(mid.medium, draws * 10 / 101, 70);
  // Just a lower and an upper limit, because a draw for a strong hat can fail to find one and end
  // as none. The expected 200 is a ceiling, and the misses add to the none count, whose tolerance
  // is wider for it.
  EXPECT_GT(mid.strong, 0);
  EXPECT_LE(mid.strong, draws * 5 / 101 + 60);
  EXPECT_NEAR(mid.none, draws * 35 / 101, 150);

  Profile(3, GAME_MODE::campain);
  // A weapon draw is dereferenced without a null check: unlike a hat, an enemy's weapon can't come
  // back empty, since the search falls back on a listed one.
  for (int i = 0; i < 500; ++i)
    ASSERT_EQ(holder_->GetWeapon(*archer, profile())->eStrong, KIND_OF_ITEM_STRONG::weak)
        << "level 3";
  Profile(150, GAME_MODE::nightmare);
  std::map<KIND_OF_ITEM_STRONG, int> classes;
  for (int i = 0; i < draws; ++i) classes[holder_->GetWeapon(*archer, profile())->eStrong]++;
  EXPECT_GT(classes[KIND_OF_ITEM_STRONG::strong], draws * 40 / 100);
  EXPECT_GT(classes[KIND_OF_ITEM_STRONG::medium], draws * 20 / 100);
}

// The search picks random entries from the fighter's own list until one has the wanted strength.
// When it gives up, a weapon falls back to the first entry listed, while a hat or shield becomes
// none, as a fighter may go without those. The list starts with soldier_weapon_2 so that the
// fallback can't be mistaken for the lowest enum value.
TEST_F(CatalogueTest, TheSearchGivesUpAfterElevenTries) {
  CharacterData soldier;
  soldier.eKindOfCharacter = KIND_OF_CHARACTER::enemy_soldier;
  soldier._LIST_CONFIG_WEAPON = {WEAPON::soldier_weapon_2, WEAPON::soldier_weapon_1};  // weak
  soldier.LIST_CONFIG_HAT = {HAT::hat_1, HAT::hat_2};
  soldier.LIST_CONFIG_SHIELD = {SHIELD::shield_1};
  const TheWeaponManager& h = *holder_;
  EXPECT_EQ(h.FindWeapon(soldier, KIND_OF_ITEM_STRONG::strong), WEAPON::soldier_weapon_2);
  EXPECT_EQ(soldier._count, 11);
  EXPECT_EQ(h.FindHat(soldier, KIND_OF_ITEM_STRONG::medium), HAT::none);
  // Still 11 and not 22: the counter lives in the fighter's record but starts again with each
  // search.
  EXPECT_EQ(soldier._count, 11);
  EXPECT_EQ(h.FindShield(soldier, KIND_OF_ITEM_STRONG::strong), SHIELD::none);
  // A class that is there is found, and the draw is replayed by the seed.
  engine::Random::Seed(99);
  WEAPON a = h.FindWeapon(soldier, KIND_OF_ITEM_STRONG::weak);
  int indexA = soldier._index;
  // Seeding again right before the second search replays the same random sequence, so both the
  // weapon and the list position in _index must match. Both listed weapons are weak, so the first
  // try succeeds and _count stays 0.
  engine::Random::Seed(99);
  EXPECT_EQ(h.FindWeapon(soldier, KIND_OF_ITEM_STRONG::weak), a);
  EXPECT_EQ(soldier._index, indexA);
  EXPECT_EQ(soldier._count, 0);
  HAT hat = h.FindHat(soldier, KIND_OF_ITEM_STRONG::weak);
  EXPECT_TRUE(hat == HAT::hat_1 || hat == HAT::hat_2) << ToString(hat);
}

TEST_F(CatalogueTest, BodyTemplates) {
  auto& world = engine::World::Get();
  // The builders are empty because the test looks at which template is chosen and does not build a
  // body from it.
  world.RegisterTemplate("Test/a", [](engine::GameObject&) {});
  world.RegisterTemplate("Test/b", [](engine::GameObject&) {});
  CharacterData archer;
  archer.eKindOfCharacter = KIND_OF_CHARACTER::enemy_archer;
  archer.LIST_PREFAB = {"Test/a", "Test/b"};
  std::set<std::string> seen;
  // With two bodies to choose from, 100 draws make it practically certain that both turn up.
  for (int i = 0; i < 100; ++i) {
    const engine::Template* t = archer.GetPrefab();
    ASSERT_NE(t, nullptr);
    seen.insert(t->path);
  }
  EXPECT_EQ(seen.size(), 2u);
  // A mage needs exactly one body. Two known templates give null instead of a random pick, and so
  // does a path that was not registered.
  CharacterData mage;
  mage.eKindOfCharacter = KIND_OF_CHARACTER::enemy_magic;
  mage.LIST_PREFAB = {"Test/b"};
  EXPECT_EQ(mage.GetPrefab()->path, "Test/b");
  mage.LIST_PREFAB = {"Test/a", "Test/b"};
  EXPECT_EQ(mage.GetPrefab(), nullptr);
  mage.LIST_PREFAB = {"Test/unknown"};
  EXPECT_EQ(mage.GetPrefab(), nullptr);
  world.ClearRegistrations();
}

// The supports are filled in by the first world step, not by start-up, so code that runs before it
// can find the list empty. An entry already present keeps its value and place: freeze stays at 9
// and first in the list, and the three missing supports are added with 2 each and saved.
TEST_F(CatalogueTest, ANewProfileGetsTheDefaultSupportsOnTheFirstFrame) {
  EXPECT_FALSE(holder_->IsLoadDone);
  EXPECT_TRUE(profile().LIST_SUPPORT.empty());
  profile().SetSupport(SUPPORT::freeze, 9);
  engine::World::Get().Step(1.0f / 60.0f);
  EXPECT_TRUE(holder_->IsLoadDone);
  EXPECT_EQ(profile().LIST_SUPPORT, (std::vector<Support>{{SUPPORT::freeze, 9},
                                                          {SUPPORT::supper_arrow, 2},
                                                          {SUPPORT::more_hp, 2},
                                                          {SUPPORT::shield, 2}}));
  EXPECT_NE(SavedXml().find("<_support>shield</_support>"), std::string::npos);
  const SupportData& more = holder_->GetSupport(SUPPORT::more_hp)->_supportData;
  EXPECT_EQ(more.GetCurrentValue(profile()), 2);
  EXPECT_TRUE(data_->SetSupportValue(more, 5));
  EXPECT_EQ(more.GetCurrentValue(profile()), 5);
  EXPECT_NE(SavedXml().find("<iValue>5</iValue>"), std::string::npos);
}

// Starting the managers twice succeeds and keeps the first holder. An extra one added by hand is
// marked destroyed as soon as the component is attached; the step afterwards lets the world finish
// with it, and its going must not clear Instance. Clearing the world does.
TEST_F(CatalogueTest, ASecondCatalogueHolderRemovesItself) {
  ASSERT_TRUE(progression::StartPersistentManagers(catalogue_));
  EXPECT_EQ(TheWeaponManager::Instance(), holder_);
  engine::GameObject* extra = engine::World::Get().CreateObject("Extra");
  extra->AddComponent<TheWeaponManager>();
  EXPECT_TRUE(extra->destroyed());
  engine::World::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(TheWeaponManager::Instance(), holder_);
  engine::World::Get().Clear();
  EXPECT_EQ(TheWeaponManager::Instance(), nullptr);
}

// ---- content files ---------------------------------------------------------------

class CatalogueFilesTest : public ProgressionTest {
 protected:
  // The tests here overwrite and delete content files, so they work on a copy in the test's own
  // data folder. The base SetUp must come first because dir_ has to be ready.
  void SetUp() override {
    ProgressionTest::SetUp();
    folder_ = dir_ / "catalogue";
    std::filesystem::copy(std::filesystem::path(ARROWDUEL_SOURCE_DIR) / "content" / "catalogue",
                          folder_);
  }
  // The file has to hold valid JSON, since parse throws otherwise; restoring the original after
  // each case keeps that true.
  json Read(const char* file) {
    std::ifstream in(folder_ / file);
    return json::parse(in);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next load reads it.
  void Write(const char* file, const std::string& text) { std::ofstream(folder_ / file) << text; }
  std::filesystem::path folder_;
};

TEST_F(CatalogueFilesTest, BadFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* what;
    const char* file;
    std::function<std::string(json)> change;  // the new text of the file
    std::string says;
  };
  std::vector<Case> cases = {
      {"missing file", "hats.json", nullptr, "hats.json: missing or unreadable"},
      {"not JSON", "weapons.json", [](json) { return std::string("[{\"eWeapon\": "); },
       "weapons.json: not valid JSON"},
      {"unknown name", "shields.json",
       [](json j) {
         j[3]["eStrong"] = "mighty";
         return j.dump();
       },
       "shields.json: entry 4 (shield_3): \"eStrong\": unknown name 'mighty'"},
      {"unknown key name", "weapons.json",
       [](json j) {
         j[1]["eWeapon"] = "weapon_99";
         return j.dump();
       },
       "weapons.json: entry 2 (weapon_99): \"eWeapon\": unknown name 'weapon_99'"},
      {"missing field", "armors.json",
       [](json j) {
         j[2].erase("iConfig_HP");
         return j.dump();
       },
       "armors.json: entry 3 (armor_2): missing field \"iConfig_HP\""},
      {"negative price", "weapons.json",
       [](json j) {
         j[5]["iBaseDamage"] = -4;
         return j.dump();
       },
       "weapons.json: entry 6 (weapon_6): \"iBaseDamage\" must be a whole number from 0 to "
       "100000, not -4"},
      {"negative support price", "supports.json",
       [](json j) {
         j[1]["iPrice"] = -1;
         return j.dump();
       },
       "supports.json: entry 2 (freeze): \"iPrice\" must be a whole number from 0 to 100000000"},
      {"wrong type", "hats.json",
       [](json j) {
         j[1]["iConfig_Headshot"] = "three";
         return j.dump();
       },
       "hats.json: entry 2 (hat_1): \"iConfig_Headshot\" must be a whole number from 0 to 10000, "
       "not \"three\""},
      {"a time beyond a float", "supports.json",
       [](json j) {
         j[3]["fProccessTime"] = 1e39;
         return j.dump();
       },
       "supports.json: entry 4 (shield): \"fProccessTime\" must be a number from 0 to 3600"},
      {"a fighter without health", "characters.json",
       [](json j) {
         j[0]["iBaseHp"] = 0;
         return j.dump();
       },
       "characters.json: entry 1 (character): \"iBaseHp\" must be a whole number from 1 to 100000"},
      {"member without record", "hats.json",
       [](json j) {
         j.erase(j.size() - 1);
         return j.dump();
       },
       "hats.json: no entry for hat_8"},
      {"two records", "supports.json",
       [](json j) {
         j.push_back(j[0]);
         return j.dump();
       },
       "supports.json: entry 5 (supper_arrow): a second record"},
      {"unknown item in a fighter's list", "characters.json",
       [](json j) {
         j[2]["LIST_CONFIG_HAT"].push_back("crown");
         return j.dump();
       },
       "characters.json: entry 3 (enemy_archer): \"LIST_CONFIG_HAT\": unknown name \"crown\""},
      {"enemy with nothing to carry", "characters.json",
       [](json j) {
         j[3]["_LIST_CONFIG_WEAPON"] = json::array();
         return j.dump();
       },
       "characters.json: entry 4 (enemy_soldier): an enemy kind needs weapons"},
      {"mage with two bodies", "characters.json",
       [](json j) {
         j[1]["LIST_PREFAB"].push_back("Characters/other");
         return j.dump();
       },
       "characters.json: entry 2 (enemy_magic): \"LIST_PREFAB\" needs one body template"},
      {"negative coin pack price", "coin_packs.json",
       [](json j) {
         j[2]["fDollarPrice"] = -1.99;
         return j.dump();
       },
       "coin_packs.json: entry 3 (pack_2): \"fDollarPrice\" must be a number from 0 to 100000, "
       "not -1.99"},
      {"bad build mode", "game.json",
       [](json j) {
         j["eMode"] = "Beta";
         return j.dump();
       },
       "game.json: \"eMode\": unknown name 'Beta'"},
      {"missing info text", "game.json",
       [](json j) {
         j["GAME_INFO"].erase("strEmailReport");
         return j.dump();
       },
       "game.json: GAME_INFO: missing field \"strEmailReport\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string original = *engine::ReadFileText(folder_ / c.file);
    if (c.change)
      Write(c.file, c.change(Read(c.file)));
    else
      std::filesystem::remove(folder_ / c.file);
    CatalogueLoad load = LoadCatalogue(folder_);
    EXPECT_FALSE(load.catalogue);
    EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << "one line";
    Write(c.file, original);
  }
  EXPECT_TRUE(LoadCatalogue(folder_).catalogue) << "the copies are restored";
}
