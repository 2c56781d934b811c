// A level lets its enemies in one after another: after a lead-in, one per arrival wait, never
// more than eight on the field, the last one a boss on every fifth level.
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "combat/fighters/character.h"
#include "combat/fighters/character_base.h"
#include "flow/the_event_manager.h"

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

// Counts the outcome posts of the bus.
struct Outcomes {
  int wins = 0, losses = 0;
  Outcomes() {
    TheEventManager::OnGameWin += GameEvent(this, &Outcomes::Win);
    TheEventManager::OnGameOver += GameEvent(this, &Outcomes::Loss);
  }
  ~Outcomes() {
    TheEventManager::OnGameWin -= GameEvent(this, &Outcomes::Win);
    TheEventManager::OnGameOver -= GameEvent(this, &Outcomes::Loss);
  }
  void Win() { ++wins; }
  void Loss() { ++losses; }
};

TEST_F(LevelTest, TheLastEnemyToDieWinsAndThePlayersDeathLoses) {
  DesignLevel(12, 3);
  OpenBattle(12);
  Outcomes outcomes;
  Seconds(2.1f + 8);
  ASSERT_EQ(Arrived(), 3);
  auto enemies = Enemies();
  enemies[1]->TakeDamage(10000);
  enemies[0]->TakeDamage(10000);
  EXPECT_EQ(TheLevel::Instance()->iCountTotalEnemyOnGameplay, 1);
  EXPECT_TRUE(TheLevel::Instance()->CheckEnemyAlive());
  EXPECT_EQ(outcomes.wins, 0);
  enemies[2]->TakeDamage(10000);
  EXPECT_EQ(outcomes.wins, 1);
  EXPECT_EQ(TheLevel::Instance()->iCountTotalEnemyOnGameplay, 0);
  EXPECT_FALSE(TheLevel::Instance()->CheckEnemyAlive());
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::victory));
  // The archer falling afterwards still loses the battle.
  ASSERT_NE(Character::Instance(), nullptr);
  Character::Instance()->TakeDamage(10000);
  EXPECT_EQ(outcomes.losses, 1);
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::gameover));
}

TEST_F(LevelTest, EnemiesNotYetArrivedMustDieForTheWin) {
  DesignLevel(12, 3);
  OpenBattle(12);
  Outcomes outcomes;
  Seconds(2.1f);
  ASSERT_EQ(Arrived(), 1);
  Enemies()[0]->TakeDamage(10000);
  EXPECT_EQ(outcomes.wins, 0);
  EXPECT_EQ(TheLevel::Instance()->iCountTotalEnemyOnGameplay, 2);
}

TEST_F(LevelTest, AContinueRevivesTheArcherWithTheLevelAsItWas) {
  DesignLevel(12, 3);
  OpenBattle(12);
  Seconds(6.1f);  // two of three have come
  ASSERT_EQ(Arrived(), 2);
  auto enemies = Enemies();
  enemies[0]->TakeDamage(10000);
  Character* fallen = Character::Instance();
  ASSERT_NE(fallen, nullptr);
  fallen->TakeDamage(10000);
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::gameover));
  Seconds(2.1f);
  ASSERT_TRUE(Showing(POP_UP::gameover));
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // The reward notice pays the continue video out.
  Game().ContinueGame();
  Frames(1);
  Character* archer = Character::Instance();
  ASSERT_NE(archer, nullptr);
  EXPECT_NE(archer, fallen);
  EXPECT_FALSE(archer->isDie());
  EXPECT_EQ(archer->CURRENT_HP(), archer->ORIGINAL_HP());
  EXPECT_EQ(world().FindObjectsOfType<Character>().size(), 1u);
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing));
  EXPECT_FALSE(Showing(POP_UP::gameover));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The level goes on: the same enemies, the same count, the third on its way.
  auto now = Enemies();
  EXPECT_EQ(now[0], nullptr);  // the fallen enemy's body has been taken away
  EXPECT_EQ(now[1], enemies[1]);
  EXPECT_EQ(now[2], enemies[2]);
  EXPECT_TRUE(enemies[1]->gameObject().activeSelf());
  EXPECT_EQ(TheLevel::Instance()->iCountTotalEnemyOnGameplay, 2);
  EXPECT_FALSE(enemies[2]->gameObject().activeSelf());
  Seconds(2.1f);
  EXPECT_TRUE(enemies[2]->gameObject().activeSelf());
  // The new archer walks in and can be hit, and its health reaches the bars.
  Seconds(1);
  EXPECT_TRUE(archer->bIntroMovingCompleted);
  EXPECT_EQ(Game().m_HpBar.txtValue->text(),
            std::to_string(archer->CURRENT_HP()) + "/" + std::to_string(archer->ORIGINAL_HP()));
}

TEST_F(LevelTest, AContinueAfterTheLastEnemyFellWhileTheArcherLayDeadWins) {
  DesignLevel(12, 1);
  OpenBattle(12);
  Outcomes outcomes;
  Seconds(2.1f);
  Character::Instance()->TakeDamage(10000);
  Enemies()[0]->TakeDamage(10000);  // the archer's last arrow lands after all
  EXPECT_EQ(outcomes.wins, 1);
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::gameover));
  Seconds(2.1f);
  ASSERT_TRUE(Showing(POP_UP::gameover));
  Game().ContinueGame();
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::victory));
  Seconds(1.5f);
  EXPECT_TRUE(Showing(POP_UP::victory));
  EXPECT_FALSE(Showing(POP_UP::gameover));
}

}  // namespace
