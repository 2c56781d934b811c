// The autoplay bot in a battle played frame by frame: it ends with the outcome's exit code and
// a battle_result line (a loss is not continued, no outcome in time is a timeout), closes the
// tutorial by its button, and spends a support by pressing its button where it is on screen.
#include "bot/autoplay.h"

#include <gtest/gtest.h>

#include "e2e/battle_driver.h"
#include "engine/ui/ui.h"

namespace {

class AutoplayTest : public BattleDriver {
 protected:
  bot::Autoplay* StartBot(double limit = 600.0) {
    bot::AutoplayConfig config;
    config.seed = 5;
    config.quitAtTheEnd = false;
    config.gameTimeLimit = limit;
    return bot::Autoplay::Start(config);
  }
  // Frames until the bot has its outcome (at most `seconds` of frames).
  bool UntilTheOutcome(bot::Autoplay& bot, float seconds) {
    return FramesUntil([&] { return bot.exitCode().has_value(); }, int(seconds * 60));
  }
  nlohmann::json Result() {
    nlohmann::json found;
    int n = 0;
    for (const auto& j : Trace())
      if (j.value("event", "") == "battle_result") found = j, ++n;
    EXPECT_EQ(n, 1);
    return found;
  }
};

TEST_F(AutoplayTest, ALostBattleEndsWithThreeAndIsNotContinued) {
  bot::Autoplay* bot = StartBot();
  OpenBattle(2, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Seconds(1.0f);
  Character::Instance()->TakeDamage(1000);
  ASSERT_TRUE(UntilTheOutcome(*bot, 5));
  EXPECT_EQ(*bot->exitCode(), bot::kExitLost);
  EXPECT_EQ(bot::Autoplay::ExitCodeOfRun(), bot::kExitLost);
  // The game-over popup comes and stays: no continue is asked for.
  Seconds(4.0f);
  EXPECT_TRUE(Showing(POP_UP::gameover));
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::gameover));
  nlohmann::json r = Result();
  EXPECT_EQ(r["result"], "loss");
  EXPECT_EQ(r["level"], 2);
  EXPECT_EQ(r["mode"], "campain");
  EXPECT_EQ(r["hp"], 0);
  EXPECT_EQ(r["hp_max"], 100);
}

TEST_F(AutoplayTest, NoOutcomeWithinTheLimitIsATimeout) {
  // The boss level takes longer than three seconds of game time.
  bot::Autoplay* bot = StartBot(3.0);
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheOutcome(*bot, 10));
  EXPECT_EQ(*bot->exitCode(), bot::kExitNoResult);
  nlohmann::json r = Result();
  EXPECT_EQ(r["result"], "timeout");
  EXPECT_NEAR(r["time"].get<double>(), 3.0, 0.05);
}

TEST_F(AutoplayTest, ItClosesTheTutorialByItsButtonAndWins) {
  bot::Autoplay* bot = StartBot();
  OpenBattle(1, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheOutcome(*bot, 60));
  EXPECT_EQ(*bot->exitCode(), bot::kExitWon);
  std::vector<nlohmann::json> trace = Trace();
  std::string missing;
  EXPECT_TRUE(InOrder(trace,
                      {"popup:tutorial", "button_click", "bot_shot", "bus:OnPlayerShot",
                       "bus:OnGameWin", "popup:victory", "battle_result"},
                      &missing))
      << missing;
  int shots = 0;
  nlohmann::json result;
  for (const auto& j : trace) {
    if (j.value("event", "") == "button_click") {
      EXPECT_EQ(j["name"], "TutorialCloseButton");
    }
    if (j.value("event", "") == "bot_shot") ++shots;
    if (j.value("event", "") == "battle_result") result = j;
  }
  // Every shot it made is told, and counted.
  EXPECT_EQ(result["shots"], shots);
  EXPECT_EQ(result["result"], "win");
  EXPECT_GE(result["hits"].get<int>(), 2);
  EXPECT_EQ(result["level"], 1);  // the level played, not the one the victory moved on to
}

TEST_F(AutoplayTest, ItLobsOverGroundInTheWayOfTheFlatArc) {
  bot::Autoplay* bot = StartBot();
  OpenBattle(2, TheEnumManager::GAME_MODE::campain);
  // A raised piece of ground across the flat arc to the first archer's head.
  engine::GameObject* wall = engine::CreateObject("Wall");
  wall->transform().position({0.5f, -0.5f});
  wall->AddComponent<engine::BoxCollider2D>()->size({0.6f, 3.0f});
  ASSERT_TRUE(UntilTheOutcome(*bot, 60));
  EXPECT_EQ(*bot->exitCode(), bot::kExitWon);
  std::vector<nlohmann::json> trace = Trace();
  const nlohmann::json* first = nullptr;
  int headshots = 0;
  for (const auto& j : trace) {
    if (j.value("event", "") == "bot_shot" && !first) first = &j;
    if (j.value("name", "") == "OnWeaponHitHeadshot") ++headshots;
  }
  ASSERT_NE(first, nullptr);
  // Slower than the flattest pull, so higher over the wall; and the heads are still hit.
  EXPECT_LT((*first)["speed"].get<double>(), 33.0);
  EXPECT_EQ(headshots, 2);
}

TEST_F(AutoplayTest, HurtItPressesTheExtraHealthButton) {
  StartBot();
  OpenBattle(2, TheEnumManager::GAME_MODE::campain);
  // The HUD's button, which the bot finds on screen like any other.
  engine::GameObject* obj = engine::Find("SupportMoreHpButton");
  ASSERT_NE(obj, nullptr);
  engine::Button* button = obj->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  ASSERT_TRUE(UntilTheArcherStands());
  Seconds(1.0f);
  EXPECT_EQ(presses, 0) << "not while healthy";
  Character::Instance()->TakeDamage(70);
  Seconds(1.5f);
  EXPECT_EQ(presses, 1);
  // With none left (the label shows "+"), it is not pressed again.
  for (engine::Text* label : button->gameObject().GetComponentsInChildren<engine::Text>())
    label->text("+");
  Seconds(3.0f);
  EXPECT_EQ(presses, 1);
}

}  // namespace
