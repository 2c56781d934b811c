// The profile record: its properties and operations.
#include "fixture.h"

using namespace TheEnumManager;

class PlayerDataTest : public ProgressionTest {};

// Getter and setter choose the campaign or the nightmare field by eGAME_MODE, so after each store
// the other mode's field is checked too.
TEST_F(PlayerDataTest, CurrentLevelAddressesTheModeBeingPlayed) {
  ThePlayerData p;
  EXPECT_EQ(p.CURRENT_LEVEL(), 1);
  p.CURRENT_LEVEL(7);
  EXPECT_EQ(p.iCampaint_CurrentLevel, 7);
  EXPECT_EQ(p.iNightmare_CurrentLevel, 1);
  p.eGAME_MODE = GAME_MODE::nightmare;
  EXPECT_EQ(p.CURRENT_LEVEL(), 1);
  p.CURRENT_LEVEL(4);
  EXPECT_EQ(p.iNightmare_CurrentLevel, 4);
  EXPECT_EQ(p.iCampaint_CurrentLevel, 7);
  p.eGAME_MODE = static_cast<GAME_MODE>(9);  // no such mode: reads campaign, stores nothing
  EXPECT_EQ(p.CURRENT_LEVEL(), 7);
  p.CURRENT_LEVEL(50);
  EXPECT_EQ(p.iCampaint_CurrentLevel, 7);
  EXPECT_EQ(p.iNightmare_CurrentLevel, 4);
}

TEST_F(PlayerDataTest, HighScoreStoresOnlyABetterScoreAndPostsOnce) {
  HighScoreCounter posts;
  ThePlayerData p;
  p.iCampaint_HighScore = 500;
  // The comparison is strict: against a stored 500, both 500 and 200 are dropped without a post,
  // and 501 is the first score to be stored and posted.
  p.HIGH_SCORE(500);
  p.HIGH_SCORE(200);
  EXPECT_EQ(p.iCampaint_HighScore, 500);
  EXPECT_EQ(posts.count, 0);
  p.HIGH_SCORE(501);
  EXPECT_EQ(p.iCampaint_HighScore, 501);
  EXPECT_EQ(p.iNightmare_HighScore, 0);
  EXPECT_EQ(posts.count, 1);

  p.eGAME_MODE = GAME_MODE::nightmare;
  EXPECT_EQ(p.HIGH_SCORE(), 0);
  // 90 is far below the campaign's 501 but beats nightmare's own 0, so it is stored and posted:
  // each mode competes with itself.
  p.HIGH_SCORE(90);
  EXPECT_EQ(p.iNightmare_HighScore, 90);
  EXPECT_EQ(p.iCampaint_HighScore, 501);
  EXPECT_EQ(posts.count, 2);

  // With a mode value that matches neither mode, even a huge score reaches no field and posts
  // nothing.
  p.eGAME_MODE = static_cast<GAME_MODE>(2);
  p.HIGH_SCORE(100000);
  EXPECT_EQ(posts.count, 2);
  EXPECT_EQ(p.iNightmare_HighScore, 90);
  EXPECT_EQ(p.iCampaint_HighScore, 501);
}

TEST_F(PlayerDataTest, ItemsUnlockByTheFurtherMode) {
  ThePlayerData p;
  p.iCampaint_CurrentLevel = 12;
  p.iNightmare_CurrentLevel = 30;
  // The result is the larger of the two levels whatever mode is played: 12 and 30 give 30, and
  // raising the campaign to 31 gives 31.
  EXPECT_EQ(p.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 30);
  p.eGAME_MODE = GAME_MODE::nightmare;
  EXPECT_EQ(p.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 30);
  p.iCampaint_CurrentLevel = 31;
  EXPECT_EQ(p.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 31);
}

TEST_F(PlayerDataTest, ItemListsAppearWithTheirFirstEntry) {
  ThePlayerData p;
  // On a new profile the four lists do not exist yet. Asking must cope with that and answer false,
  // even for the default weapon and for none.
  EXPECT_FALSE(p.IsItemActived(WEAPON::weapon_defaul));
  EXPECT_FALSE(p.IsItemActived(SHIELD::none));
  EXPECT_FALSE(p.IsItemActived(HAT::hat_1));
  EXPECT_FALSE(p.IsItemActived(ARMOR::armor_6));

  p.SetItemActive(HAT::hat_3, true);
  ASSERT_TRUE(p.LIST_HAT_ACTIVED);
  EXPECT_FALSE(p.LIST_WEAPON_ACTIVED);
  EXPECT_TRUE(p.IsItemActived(HAT::hat_3));
  EXPECT_FALSE(p.IsItemActived(HAT::hat_4));

  p.SetItemActive(HAT::hat_3, false);
  // Setting an item to false changes its entry and does not remove it, so the size stays 1 and
  // setting it to true again adds no duplicate.
  EXPECT_EQ(p.LIST_HAT_ACTIVED->size(), 1u);
  EXPECT_FALSE(p.IsItemActived(HAT::hat_3));
  p.SetItemActive(HAT::hat_3, true);
  EXPECT_EQ(*p.LIST_HAT_ACTIVED, (std::vector<HatActived>{{HAT::hat_3, true}}));

  // An entry set to false still makes the list.
  p.SetItemActive(ARMOR::armor_2, false);
  ASSERT_TRUE(p.LIST_ARMOR_ACTIVED);
  EXPECT_FALSE(p.IsItemActived(ARMOR::armor_2));

  p.SetItemActive(WEAPON::weapon_5, true);
  p.SetItemActive(WEAPON::weapon_2, true);
  p.SetItemActive(SHIELD::shield_8, true);
  // Entries stay in the order in which they were first set, weapon_5 before weapon_2, and are not
  // sorted by item.
  EXPECT_EQ(*p.LIST_WEAPON_ACTIVED,
            (std::vector<WeaponActived>{{WEAPON::weapon_5, true}, {WEAPON::weapon_2, true}}));
  EXPECT_TRUE(p.IsItemActived(SHIELD::shield_8));
}

TEST_F(PlayerDataTest, SupportsAreSetInPlaceOrAppended) {
  ThePlayerData p;
  EXPECT_EQ(p.GetSupport(SUPPORT::freeze), nullptr);
  p.SetSupport(SUPPORT::freeze, 2);
  p.SetSupport(SUPPORT::shield, 5);
  // The second freeze overwrites the first entry where it stands: it stays in front of shield, and
  // a value of 0 does not delete it.
  p.SetSupport(SUPPORT::freeze, 0);
  EXPECT_EQ(p.LIST_SUPPORT, (std::vector<Support>{{SUPPORT::freeze, 0}, {SUPPORT::shield, 5}}));
  ASSERT_NE(p.GetSupport(SUPPORT::shield), nullptr);
  EXPECT_EQ(p.GetSupport(SUPPORT::shield)->iValue, 5);
  EXPECT_EQ(p.GetSupport(SUPPORT::more_hp), nullptr);
}

TEST_F(PlayerDataTest, DailyCheckInOncePerDay) {
  ThePlayerData p;
  // The question is also the act of checking in. A yes stores today's date and moves iCurrentDay
  // from -1 to 0, so the next call on the same day answers no.
  EXPECT_TRUE(p.IsReadyToGetCheckIn());
  EXPECT_EQ(p.iCurrentDay, 0);
  EXPECT_EQ(p.iCheckInDay, ThePlayerData::GetCurrentDay());
  EXPECT_EQ(p.iCheckInMonth, ThePlayerData::GetCurrentMonth());
  EXPECT_EQ(p.iCheckInYear, ThePlayerData::GetCurrentYear());
  EXPECT_FALSE(p.IsReadyToGetCheckIn());
  EXPECT_EQ(p.iCurrentDay, 0);
}

// Ready means that the day, the month or the year is greater than the stored one, each compared by
// itself. 25 March comes before 20 April yet counts, since 25 > 20; 10 March does not, since no
// part is greater.
TEST_F(PlayerDataTest, CheckInComparesEachPartOfTheDateAlone) {
  struct Case {
    int day, month, year;
    bool ready;
  };
  // Stored: 20 April 2026.
  for (Case c : {Case{20, 4, 2026, false}, Case{19, 4, 2026, false}, Case{21, 4, 2026, true},
                 Case{25, 3, 2026, true}, Case{1, 5, 2026, true}, Case{1, 1, 2027, true},
                 Case{10, 3, 2026, false}, Case{20, 4, 2025, false}}) {
    ThePlayerData p;
    p.iCurrentDay = 3;
    p.iCheckInDay = 20;
    p.iCheckInMonth = 4;
    p.iCheckInYear = 2026;
    EXPECT_EQ(p.IsReadyToGetCheckIn(c.day, c.month, c.year), c.ready)
        << c.day << "/" << c.month << "/" << c.year;
    if (c.ready) {
      // A yes takes over the given date, even an earlier one such as 25 March, and counts one day
      // on from 3 to 4. A no leaves the record as it was.
      EXPECT_EQ(p.iCurrentDay, 4);
      EXPECT_EQ(p.iCheckInDay, c.day);
      EXPECT_EQ(p.iCheckInMonth, c.month);
      EXPECT_EQ(p.iCheckInYear, c.year);
    } else {
      EXPECT_EQ(p.iCurrentDay, 3);
      EXPECT_EQ(p.iCheckInDay, 20);
    }
  }
}
