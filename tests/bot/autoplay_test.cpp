// The autoplay bot in a battle played frame by frame: it ends with the outcome's exit code and
// a battle_result line (a loss is not continued, no outcome in time is a timeout), closes the
// tutorial by its button, and spends a support by pressing its button where it is on screen.
#include "bot/autoplay.h"

#include <gtest/gtest.h>

#include "e2e/battle_driver.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/the_weapon_manager.h"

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
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);  // long enough not to be won first
  ASSERT_TRUE(UntilTheArcherStands());
  // An enemy's arrow in the archer's head.
  CharacterBase* enemy = ArrivedEnemy();
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(enemy->WEAPON, nullptr);
  engine::GameObject* obj = engine::Instantiate(*engine::LoadTemplate(enemy->WEAPON->objPrefab));
  auto* arrow = obj->GetComponent<Arrow>();
  arrow->Init(enemy);
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(Character::Instance(), arrow);
  ASSERT_TRUE(UntilTheOutcome(*bot, 5));
  EXPECT_EQ(*bot->exitCode(), bot::kExitLost);
  EXPECT_EQ(bot::Autoplay::ExitCodeOfRun(), bot::kExitLost);
  // The game-over popup comes and stays: no continue is asked for.
  Seconds(4.0f);
  EXPECT_TRUE(Showing(POP_UP::gameover));
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::gameover));
  nlohmann::json r = Result();
  EXPECT_EQ(r["result"], "loss");
  EXPECT_EQ(r["level"], 5);
  EXPECT_EQ(r["mode"], "campain");
  EXPECT_EQ(r["hp"], 0);
  EXPECT_EQ(r["hp_max"], 100);
  // The arrow is counted as shot at the archer and as taken.
  EXPECT_GE(r["enemy_shots"].get<int>(), 1);
  EXPECT_GE(r["hits_taken"].get<int>(), 1);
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

TEST_F(AutoplayTest, ItClearsTheEdgeOfTheGroundUnderABossStandingHighAndNear) {
  // No super arrow to shorten the fight: the boss takes its 26 hits of the first bow.
  for (TheEnumManager::SUPPORT s :
       {TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
        TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield})
    TheDataManager::Instance()->THE_DATA_PLAYER.SetSupport(s, 0);
  bot::Autoplay* bot = StartBot(120.0);
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);
  // The boss, drawn large, on its ground up and close in front of the bow: the flat arc to its
  // middle passes within a hand of the ground's edge (seen in a generated level 50 battle, where
  // the bot shot the edge for 440 s).
  CharacterBase* boss = nullptr;
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
          if (ref && ref->IsBoss && ref->gameObject().activeInHierarchy()) boss = ref.get();
        return boss != nullptr;
      },
      60 * 30));
  boss->CURRENT_POS({-2.22f, 1.68f});
  ASSERT_TRUE(UntilTheOutcome(*bot, 130));
  EXPECT_EQ(*bot->exitCode(), bot::kExitWon);
  EXPECT_EQ(Result()["result"], "win");
}

TEST_F(AutoplayTest, ItShootsDownAFireballComingAtTheArcher) {
  StartBot();
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  CharacterBase* mage = ArrivedEnemy();  // whoever came first throws it
  ASSERT_NE(mage, nullptr);
  const WeaponData* fire =
      TheWeaponManager::Instance()->GetWeapon(TheEnumManager::WEAPON::fireball_yellow);
  ASSERT_NE(fire, nullptr);
  engine::GameObject* obj = engine::Instantiate(*engine::LoadTemplate(fire->objPrefab));
  obj->SetActive(false);
  auto* fireball = obj->GetComponent<Arrow>();
  const engine::Vec2 from{7.0f, 2.0f};
  fireball->Init(mage);
  fireball->SetBezierPath(from, Character::Instance()->CURRENT_POS(), 1.5f);
  fireball->transform().position(from);
  obj->SetActive(true);
  engine::Ref<engine::GameObject> flying(obj);
  engine::Vec2 last = from;
  FramesUntil(
      [&] {
        if (flying && flying->activeInHierarchy()) last = flying->transform().position();
        return !flying || !flying->activeInHierarchy();
      },
      600);
  // Met by an arrow well in front of the archer.
  EXPECT_GT(last.x, Character::Instance()->CURRENT_POS().x + 2.0f);
  int downs = 0;
  for (const auto& j : Trace())
    if (j.value("event", "") == "bot_shot" && j.value("part", "") == "projectile") ++downs;
  EXPECT_GE(downs, 1);
}

TEST_F(AutoplayTest, HurtItPressesTheExtraHealthButtonOnceReady) {
  StartBot();
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Character* archer = Character::Instance();
  // Hurt in the battle's first seconds, while every support cools down: nothing yet.
  archer->TakeDamage(70);
  Seconds(1.0f);
  EXPECT_EQ(archer->CURRENT_HP(), 30);
  // Once the button is ready, its press heals.
  ASSERT_TRUE(FramesUntil([&] { return archer->CURRENT_HP() == archer->ORIGINAL_HP(); }, 400));
  // Hurt again while it cools down for its 15 s: not pressed.
  archer->TakeDamage(70);
  Seconds(5.0f);
  EXPECT_EQ(archer->CURRENT_HP(), 30);
  int presses = 0;
  for (const auto& j : Trace())
    if (j.value("event", "") == "button_click" && j.value("name", "") == "SupportMoreHpButton")
      ++presses;
  EXPECT_EQ(presses, 1);
}

TEST_F(AutoplayTest, ASupportWithNoneLeftIsNotPressed) {
  // None left in the profile: the button shows "+".
  TheDataManager::Instance()->THE_DATA_PLAYER.SetSupport(TheEnumManager::SUPPORT::more_hp, 0);
  StartBot();
  OpenBattle(5, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Character::Instance()->TakeDamage(70);
  Seconds(8.0f);
  EXPECT_EQ(Character::Instance()->CURRENT_HP(), 30);
  for (const auto& j : Trace()) EXPECT_NE(j.value("name", ""), "SupportMoreHpButton");
}

}  // namespace
