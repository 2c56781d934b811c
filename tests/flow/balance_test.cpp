// The balance rules in their pure forms, on a level and a mode handed to them: no profile and
// no data manager in sight; and the battlefield's geometry of effects.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "flow/game_math.h"

using TheEnumManager::GAME_MODE;

namespace {
class BalanceTest : public ::testing::Test {
 protected:
  // With a fixed seed the random draws repeat from run to run, so the tolerances below cannot fail
  // by chance.
  void SetUp() override { engine::Random::Seed(11); }
  // The reader is shared by every caller of GameMath. It is dropped here so that one installed by
  // a test cannot reach the next, even when an ASSERT ends the body early.
  void TearDown() override { GameMath::ReadProgressFrom(nullptr); }
};
}  // namespace

TEST_F(BalanceTest, LevelRulesTakeTheLevel) {
  struct Case {
    int level, enemies;
    bool boss;
    int coinsFor3000;
  };
  // A count of -1 means the enemy number is not compared, as for level 100.
  for (Case c : {Case{0, 2, false, 21}, Case{3, 3, false, 21}, Case{5, 3, true, 21},
                 Case{10, 10, true, 21}, Case{19, 15, false, 20}, Case{25, 20, true, 18},
                 Case{99, 60, false, 15}, Case{100, -1, true, 15}}) {
    if (c.enemies > 0) {
      EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(c.level), c.enemies) << c.level;
    }
    EXPECT_EQ(GameMath::IsBossLevel(c.level), c.boss) << c.level;
    EXPECT_EQ(GameMath::CalcGiftcoin(3000, c.level), c.coinsFor3000) << c.level;
  }
  for (int i = 0; i < 200; ++i) {
    int swarm = GameMath::GetNumberEnemyEachLevel(20);
    ASSERT_GE(swarm, 60);
    ASSERT_LE(swarm, 79);
    ASSERT_EQ(GameMath::GetNumberShotOfMagic(false, 9), 1);
    ASSERT_EQ(GameMath::GetNumberShotOfMagic(true, 1), 3);
  }
  std::map<int, int> shots;
  // 20200 draws divided by 200 give hits per 101 draws: 31 stands for about 6200 threes, and the
  // tolerance admits 5600 to 6800.
  for (int i = 0; i < 101 * 200; ++i) shots[GameMath::GetNumberShotOfMagic(false, 60)]++;
  EXPECT_NEAR(shots[3] / 200.0, 31, 3.0) << "above level 50, 3 fireballs in 31 of 101";
}

TEST_F(BalanceTest, ArcherAimTakesTheMode) {
  std::map<GAME_MODE, int> trues;
  // The value 7 names no mode, and for it a hit must never be drawn.
  for (GAME_MODE mode : {GAME_MODE::campain, GAME_MODE::nightmare, static_cast<GAME_MODE>(7)})
    for (int i = 0; i < 101 * 200; ++i)
      trues[mode] += GameMath::ConfigHitCharacterOfArcherShot(mode);
  EXPECT_NEAR(trues[GAME_MODE::campain] / 200.0, 11, 1.5);
  EXPECT_NEAR(trues[GAME_MODE::nightmare] / 200.0, 16, 1.5);
  EXPECT_EQ(trues[static_cast<GAME_MODE>(7)], 0);
}

TEST_F(BalanceTest, NamedFormsReadTheProgressTheyArePointedAt) {
  EXPECT_EQ(GameMath::CurrentLevel(), 1) << "a new profile's level without a reader";
  EXPECT_EQ(GameMath::CurrentGameMode(), GAME_MODE::campain);
  // The forms without a level or mode now have to answer for level 15 in nightmare.
  GameMath::ReadProgressFrom([] { return GameMath::Progress{15, GAME_MODE::nightmare}; });
  EXPECT_TRUE(GameMath::IsBossLevel());
  EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(), 15);
  EXPECT_EQ(GameMath::CalcGiftcoin(3000), 20);
  int trues = 0;
  for (int i = 0; i < 101 * 200; ++i) trues += GameMath::ConfigHitCharacterOfArcherShot();
  EXPECT_NEAR(trues / 200.0, 16, 1.5) << "the nightmare threshold";
  // Without the reader, the boss answer of level 15 must not linger.
  GameMath::ReadProgressFrom(nullptr);
  EXPECT_FALSE(GameMath::IsBossLevel());
}

TEST(EffectFacingTest, TiltAndTurnBecomeATurnAboutTheScreenAxis) {
  const struct {
    float tilt, turn, expected;
  } cases[] = {{-33, 90, 33}, {-33, -90, 147}, {0, 90, 0}, {0, -90, 180}, {-90, 0, 90}, {0, 0, 0}};
  for (auto c : cases)
    EXPECT_NEAR(GameMath::EffectFacing(c.tilt, c.turn), c.expected, 1e-3f)
        << c.tilt << ", " << c.turn;
}
