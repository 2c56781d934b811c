// The balance rules, read against the level and mode of a live profile.
#include <map>
#include <set>

#include "fixture.h"
#include "flow/game_math.h"

using TheEnumManager::GAME_MODE;
using TheEnumManager::SPEED;

// Pins the balance rules with tables of levels and expected answers. The rules take no level or
// mode as arguments but read them from the live profile, so a test calls Profile first, which
// makes the data manager if there is none and sets both. Rules that draw at random are called many
// times and their counts compared with shares of 101, the number of draws from 0 to 100. One test
// leaves the data manager out to check the fallback.
class GameMathTest : public ProgressionTest {};

// The levels sit at the edges of the bands, where a wrong comparison would show. Levels below 3,
// negative ones included, give 2. Levels 20 to 24 and from 100 up are left out because their count
// is random.
TEST_F(GameMathTest, EnemyCountsFollowTheLevelBands) {
  struct Case {
    int level, enemies;
  };
  for (Case c : {Case{-3, 2},  Case{0, 2},   Case{2, 2},   Case{3, 3},   Case{7, 3},   Case{8, 5},
                 Case{9, 5},   Case{10, 10}, Case{14, 10}, Case{15, 15}, Case{19, 15}, Case{25, 20},
                 Case{29, 20}, Case{30, 25}, Case{39, 25}, Case{40, 30}, Case{44, 30}, Case{45, 35},
                 Case{49, 35}, Case{50, 40}, Case{59, 40}, Case{60, 45}, Case{69, 45}, Case{70, 50},
                 Case{79, 50}, Case{80, 60}, Case{99, 60}}) {
    Profile(c.level, GAME_MODE::campain);
    EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(), c.enemies) << "level " << c.level;
  }
}

TEST_F(GameMathTest, SwarmLevelsDrawSixtyToSeventyNine) {
  for (int level : {20, 24, 100, 250}) {
    Profile(level, GAME_MODE::nightmare);
    std::set<int> seen;
    // Each of the 20 possible counts is expected about 100 times, so a missing one means a wrong
    // range and not bad luck.
    for (int i = 0; i < 2000; ++i) {
      int n = GameMath::GetNumberEnemyEachLevel();
      ASSERT_GE(n, 60) << level;
      ASSERT_LE(n, 79) << level;
      seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 20u) << "every count of 60 to 79 comes up at level " << level;
  }
}

// Zero and -5 divide by five as well, so the rule needs its check for a positive level.
TEST_F(GameMathTest, BossLevelsAreThePositiveMultiplesOfFive) {
  for (auto [level, boss] : std::map<int, bool>{{-5, false},
                                                {0, false},
                                                {1, false},
                                                {4, false},
                                                {5, true},
                                                {6, false},
                                                {10, true},
                                                {99, false},
                                                {100, true}}) {
    Profile(level, GAME_MODE::campain);
    EXPECT_EQ(GameMath::IsBossLevel(), boss) << level;
  }
}

TEST_F(GameMathTest, MageFireballsPerAttack) {
  // Shares of 1, 2 and 3 fireballs out of the 101 draws 0..100, by level.
  struct Case {
    int level, one, two, three;
  };
  for (Case c :
       {Case{1, 101, 0, 0}, Case{9, 101, 0, 0}, Case{10, 71, 19, 11}, Case{30, 71, 19, 11},
        Case{31, 51, 29, 21}, Case{50, 51, 29, 21}, Case{51, 51, 19, 31}, Case{200, 51, 19, 31}}) {
    Profile(c.level, GAME_MODE::campain);
    std::map<int, int> counts;
    // 400 rounds of 101 draws, so a count divided by 400 reads directly as a share. A number of
    // shots that did not occur reads as 0 from the map, which the rows with zero shares rely on.
    const int draws = 101 * 400;
    for (int i = 0; i < draws; ++i) counts[GameMath::GetNumberShotOfMagic(false)]++;
    for (auto [shots, share] : {std::pair{1, c.one}, std::pair{2, c.two}, std::pair{3, c.three}})
      EXPECT_NEAR(counts[shots] / 400.0, share, 3.0) << "level " << c.level << ", " << shots;
    EXPECT_EQ(GameMath::GetNumberShotOfMagic(true), 3) << "a boss always throws three";
  }
}

TEST_F(GameMathTest, ArcherAimsTrueMoreOftenInNightmare) {
  // Draws 0 to 10 are 11 of 101 and draws 0 to 15 are 16, as both ends count.
  for (auto [mode, hits] :
       {std::pair{GAME_MODE::campain, 11}, std::pair{GAME_MODE::nightmare, 16}}) {
    Profile(12, mode);
    int trues = 0;
    const int draws = 101 * 400;
    for (int i = 0; i < draws; ++i) {
      bool aimed = GameMath::ConfigHitCharacterOfArcherShot();
      // The answer is the threshold test on the stored draw.
      ASSERT_EQ(aimed, GameMath::_randArcherShot <= (mode == GAME_MODE::campain ? 10 : 15));
      ASSERT_GE(GameMath::_randArcherShot, 0);
      ASSERT_LE(GameMath::_randArcherShot, 100);
      trues += aimed;
    }
    EXPECT_NEAR(trues / 400.0, hits, 1.5);
  }
  // A mode outside the two known ones has no threshold, so the archer does not aim true at all.
  Profile(12, static_cast<GAME_MODE>(5));
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(GameMath::ConfigHitCharacterOfArcherShot());
}

TEST_F(GameMathTest, MovementFactors) {
  EXPECT_FLOAT_EQ(GameMath::GetSpeed(SPEED::slow), 0.8f);
  EXPECT_FLOAT_EQ(GameMath::GetSpeed(SPEED::medium), 2.0f);
  EXPECT_FLOAT_EQ(GameMath::GetSpeed(SPEED::fast), 3.5f);
  EXPECT_FLOAT_EQ(GameMath::GetSpeed(static_cast<SPEED>(3)), 1.0f);
  EXPECT_FLOAT_EQ(GameMath::GetSpeed(static_cast<SPEED>(-1)), 1.0f);
}

// Apart from weapon 0, which is open from the start, the tables fit a square curve with fractions
// dropped: 5 + 0.8 * i * i for weapons, and 8 plus 2, 1.8 or 4 times i * i for shields, hats and
// armour. Hat 5 gives 8 + 45 = 53.
TEST_F(GameMathTest, UnlockLevelsOfEveryShopMember) {
  const std::vector<int> weapons = {0, 5, 8, 12, 17, 25, 33, 44, 56, 69, 85, 101, 120, 140};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(GameMath::GetLevelToUnlockWeapon(i), weapons[i]) << i;
  const std::vector<int> shields = {8, 10, 16, 26, 40, 58, 80, 106, 136};
  const std::vector<int> hats = {8, 9, 15, 24, 36, 53, 72, 96, 123};
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(GameMath::GetLevelToUnlockShield(i), shields[i]) << i;
    EXPECT_EQ(GameMath::GetLevelToUnlockHat(i), hats[i]) << i;
  }
  const std::vector<int> armours = {8, 12, 24, 44, 72, 108, 152};
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(GameMath::GetLevelToUnlockArmor(i), armours[i]) << i;
}

// Coins fit the score divided by a number that grows with the level, rounded down and at least 10:
// 140 up to level 10, 150 up to 20, 160 up to 50, then 190. So 1554 points give 11 coins at level
// 10 but 10 at level 11.
TEST_F(GameMathTest, VictoryCoins) {
  struct Case {
    int level, score, coins;
  };
  for (Case c :
       {Case{5, 1500, 10}, Case{5, 2940, 21}, Case{5, 0, 10}, Case{5, -900, 10}, Case{10, 1554, 11},
        Case{11, 1554, 10}, Case{11, 1650, 11}, Case{20, 3000, 20}, Case{21, 3000, 18},
        Case{50, 16000, 100}, Case{51, 16000, 84}, Case{300, 190000, 1000}}) {
    Profile(c.level, GAME_MODE::campain);
    EXPECT_EQ(GameMath::CalcGiftcoin(c.score), c.coins) << c.level << " " << c.score;
  }
}

TEST_F(GameMathTest, RulesFollowTheModeBeingPlayed) {
  // A reference to the live profile, so the writes below take effect without another call to
  // Profile. Each mode keeps its own level: 3 is no boss level, 10 is.
  ThePlayerData& p = Profile(3, GAME_MODE::campain);
  p.iNightmare_CurrentLevel = 10;
  EXPECT_FALSE(GameMath::IsBossLevel());
  p.eGAME_MODE = GAME_MODE::nightmare;
  EXPECT_TRUE(GameMath::IsBossLevel());
  EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(), 10);
}

// Profile must not be called here, as it would make the manager. The rules then answer as for
// level 1.
TEST_F(GameMathTest, WithoutADataManagerTheRulesReadANewProfile) {
  ASSERT_EQ(TheDataManager::Instance(), nullptr);
  EXPECT_EQ(GameMath::CurrentLevel(), 1);
  EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(), 2);
  EXPECT_FALSE(GameMath::IsBossLevel());
}

TEST(GameMathPositions, FixedPoints) {
  EXPECT_EQ(GameMath::HIDING_POS, engine::Vec2(1000.0f, 1000.0f));
  EXPECT_EQ(GameMath::MAIN_CHARACTER_POS, engine::Vec2(-6.57f, -3.66f));
}
