// A level lets its enemies in one after another: after a lead-in, one per arrival wait, never
// more than eight on the field, the last one a boss on every fifth level.
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "combat/fighters/character_base.h"

using namespace engine;
using GAME_MODE = TheEnumManager::GAME_MODE;
using POP_UP = TheUiManager::POP_UP;

namespace {

// Stands where it is put and counts its set-ups.
class StandIn : public CharacterBase {
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

class LevelTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
  }
  // A designed level of n stand-ins, as the editor makes one: inactive children, listed.
  static void DesignLevel(int level, int n) {
    World::Get().RegisterTemplate("Levels/Level_" + std::to_string(level), [n](GameObject& root) {
      auto* theLevel = root.AddComponent<TheLevel>();
      for (int i = 0; i < n; ++i) {
        GameObject* enemy =
            World::Get().CreateObject("StandIn" + std::to_string(i), &root.transform());
        enemy->transform().position({2.0f + 0.5f * i, -3.66f});
        auto* c = enemy->AddComponent<StandIn>();
        enemy->SetActive(false);
        theLevel->LIST_ENEMY.emplace_back(c);
      }
    });
  }
  std::vector<StandIn*> Enemies() {
    std::vector<StandIn*> out;
    for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
      out.push_back(static_cast<StandIn*>(ref.get()));
    return out;
  }
  int Arrived() {
    int n = 0;
    for (StandIn* e : Enemies()) n += e->gameObject().activeSelf();
    return n;
  }
};

TEST_F(LevelTest, EnemiesComeOneByOneAndNoMoreThanEightStand) {
  DesignLevel(12, 12);
  OpenBattle(12);
  TheLevel& level = *TheLevel::Instance();
  EXPECT_EQ(level.iTOTAL_ENEMY, 12);  // its children, before the arrivals begin
  Seconds(1.9f);
  EXPECT_EQ(Arrived(), 0);
  Seconds(0.2f);
  ASSERT_EQ(Arrived(), 1);
  EXPECT_EQ(Enemies()[0]->inits, 1);
  EXPECT_EQ(level.iCountTotalEnemyOnGameplay, 12);
  EXPECT_FLOAT_EQ(Game().m_EnemyBar.imaHpBar->fillAmount(), 1.0f / 12);
  // One more every 4 s.
  Seconds(4);
  EXPECT_EQ(Arrived(), 2);
  Seconds(4 * 6);
  EXPECT_EQ(Arrived(), 8);
  // The ninth waits while eight stand, and comes within a second of one leaving the field.
  Seconds(6);
  EXPECT_EQ(Arrived(), 8);
  EXPECT_FALSE(Enemies()[8]->gameObject().activeSelf());
  Enemies()[0]->gameObject().SetActive(false);
  Seconds(1.05f);
  EXPECT_TRUE(Enemies()[8]->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Game().m_EnemyBar.imaHpBar->fillAmount(), 9.0f / 12);
  for (StandIn* e : Enemies()) EXPECT_FALSE(e->IsBoss);
}

TEST_F(LevelTest, EveryFifthLevelEndsWithABoss) {
  for (int number : {5, 6, 10}) {
    DesignLevel(number, 3);
    OpenBattle(number);
    Seconds(2.1f + 8);
    auto enemies = Enemies();
    ASSERT_EQ(Arrived(), 3) << number;
    EXPECT_FALSE(enemies[0]->IsBoss);
    EXPECT_FALSE(enemies[1]->IsBoss);
    EXPECT_EQ(enemies[2]->IsBoss, number % 5 == 0) << number;
  }
}

TEST_F(LevelTest, NightmareEnemiesComeEveryThreeSecondsOnAGeneratedLevel) {
  for (const char* path :
       {"Characters/enemy_archer_1", "Characters/enemy_archer_2", "Characters/enemy_archer_3",
        "Characters/enemy_magic", "Characters/enemy_soldier"})
    World::Get().RegisterTemplate(path, [](GameObject& root) { root.AddComponent<StandIn>(); });
  DesignLevel(3, 5);  // nightmare plays the generated level all the same
  OpenBattle(3, GAME_MODE::nightmare);
  ASSERT_TRUE(TheLevel::Instance()->isDefaul);
  ASSERT_EQ(Enemies().size(), 3u);  // level 3 has three enemies
  for (StandIn* e : Enemies()) {
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_EQ(e->transform().position(), TheLevel::Instance()->HIDE_POS);
    EXPECT_FALSE(e->IsPlayer());
  }
  Seconds(2.1f);
  EXPECT_EQ(Arrived(), 1);
  Seconds(3);
  EXPECT_EQ(Arrived(), 2);
}

TEST_F(LevelTest, TheTutorialHoldsTheLeadInOfTheFirstLevel) {
  DesignLevel(1, 2);
  OpenBattle(1);
  EXPECT_TRUE(Showing(POP_UP::tutorial));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Seconds(5);
  EXPECT_EQ(Arrived(), 0);
  TheUiManager::Instance()->HidePopup(POP_UP::tutorial);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Seconds(1.9f);
  EXPECT_EQ(Arrived(), 0);
  Seconds(0.2f);
  EXPECT_EQ(Arrived(), 1);
}

}  // namespace
