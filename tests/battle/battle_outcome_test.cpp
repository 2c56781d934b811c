// How the battle ends: the win waits for the projectiles still in flight, a loss overrides a
// win on its way, and each outcome is taken once.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/the_collider.h"
#include "engine/core/log.h"
#include "flow/the_event_manager.h"

using namespace engine;
using GAME_STATUS = GameManager::GAME_STATUS;

namespace {

class BattleOutcomeTest : public BattleTest {
 protected:
  // A projectile in flight as the level counts it: listed by OnNewArrow, active, a weapon.
  GameObject* FlyingArrow() {
    GameObject* obj = world().CreateObject("FlyingArrow");
    obj->SetActive(false);
    auto* arrow = obj->AddComponent<Arrow>();
    arrow->enabled(false);  // it only has to be there; it does not fly
    arrow->_thisCollider = obj->AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_weapon);
    obj->SetActive(true);
    TheEventManager::PostEvent_OnNewArrow(arrow);
    return obj;
  }
  // Frames until the log has the line, up to a limit; answers how many ran.
  int FramesUntil(const Log::Capture& log, const char* line, int limit) {
    int n = 0;
    while (!log.Contains(line) && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(BattleOutcomeTest, AWinIsTakenOnce) {
  OpenBattle(4);
  Log::Capture log;
  TheEventManager::PostGameEvent_OnGameWin();
  TheEventManager::PostGameEvent_OnGameWin();
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::victory));
  Seconds(1);
  EXPECT_EQ(log.Count("Set win"), 1u);
  EXPECT_EQ(log.Count("GAME WIN"), 1u);
}

TEST_F(BattleOutcomeTest, AWinWaitsForTheArrowInFlight) {
  OpenBattle(4);
  GameObject* arrow = FlyingArrow();
  Log::Capture log;
  TheEventManager::PostGameEvent_OnGameWin();
  Seconds(1.5f);
  EXPECT_FALSE(log.Contains("GAME WIN"));
  EXPECT_GE(log.Count("Arrow alive"), 4u);
  // It lands 1.5 s after the win: the routine sees it at its next look, 0.1 s plus a whole
  // number of 0.3 s after the win (1.6 s here).
  arrow->SetActive(false);
  int waited = FramesUntil(log, "GAME WIN", 60);
  EXPECT_NEAR(1.5f + waited / 60.0f, 1.6f, 0.02f);
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::victory));
  // The victory popup follows a second later.
  Seconds(0.95f);
  EXPECT_FALSE(Showing(TheUiManager::POP_UP::victory));
  Seconds(0.1f);
  EXPECT_TRUE(Showing(TheUiManager::POP_UP::victory));
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(BattleOutcomeTest, ALossShowsTheGameOverPopupTwoSecondsLater) {
  OpenBattle(4);
  TheEventManager::PostGameEvent_OnGameOver();
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
  Seconds(1.95f);
  EXPECT_FALSE(Showing(TheUiManager::POP_UP::gameover));
  Seconds(0.1f);
  EXPECT_TRUE(Showing(TheUiManager::POP_UP::gameover));
}

TEST_F(BattleOutcomeTest, ALossOnTheWayToTheVictoryEndsTheBattleAsLost) {
  OpenBattle(4);
  FlyingArrow();
  Log::Capture log;
  TheEventManager::PostGameEvent_OnGameWin();
  Seconds(0.5f);
  TheEventManager::PostGameEvent_OnGameOver();
  TheEventManager::PostGameEvent_OnGameOver();
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
  Seconds(2);
  EXPECT_FALSE(log.Contains("GAME WIN"));
  EXPECT_FALSE(Showing(TheUiManager::POP_UP::victory));
  // The loss stands: the last enemy falling to an arrow already in the air changes nothing.
  TheEventManager::PostGameEvent_OnGameWin();
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
}

}  // namespace
