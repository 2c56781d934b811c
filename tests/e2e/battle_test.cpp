// Whole battles played headless through the pointer, as a player plays them, read back from
// the run's trace: one won at the first campaign level, one lost to arrows shot at the archer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle_driver.h"
#include "combat/projectiles/arrow.h"
#include "engine/render/screenshot.h"
#include "progression/the_weapon_manager.h"
#include "support/ceasefire.h"

using namespace engine;
using GAME_STATUS = GameManager::GAME_STATUS;
using GAME_MODE = TheEnumManager::GAME_MODE;

namespace {

class BattleTest : public BattleDriver {};

TEST_F(BattleTest, TheFirstCampaignLevelIsWonByAimedShots) {
  OpenBattle(1, GAME_MODE::campain);
  // The tutorial comes first and holds the battle.
  ASSERT_TRUE(Showing(POP_UP::tutorial));
  Seconds(1);
  ASSERT_TRUE(TapPopupButton(POP_UP::tutorial));
  EXPECT_FALSE(Showing(POP_UP::tutorial));
  ASSERT_TRUE(UntilTheArcherStands());
  WinByAimedShots(12);
  ASSERT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::victory));
  EXPECT_FALSE(TheLevel::Instance()->CheckEnemyAlive());
  EXPECT_GT(TheLevel::Instance()->iPlayerScore, 0);
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 600));

  auto trace = Trace();
  std::string missing;
  EXPECT_TRUE(InOrder(
      trace,
      {"status:loading", "scene:Gameplay", "bus:OnStartLevel", "popup:tutorial", "status:playing",
       "bus:OnLoadLevelDone", "bus:OnHidePopup", "bus:OnPlayerShot", "bus:OnNewArrow",
       "bus:OnCharacterDie", "bus:OnGameWin", "status:victory", "popup:victory"},
      &missing))
      << missing;
  // The hits name who was hit, by whose arrow, where; deaths name the enemy.
  int headshots = 0, deaths = 0, scores = 0;
  for (const auto& j : trace) {
    if (Key(j) == "bus:OnWeaponHitHeadshot" || Key(j) == "bus:OnWeaponHitBody") {
      EXPECT_EQ(j.value("owner", ""), "character") << j;
      EXPECT_NE(j.value("kind", "character"), "character") << j;
      EXPECT_TRUE(j.contains("id")) << j;
      EXPECT_FALSE(j.value("part", "").empty()) << j;
      headshots += Key(j) == "bus:OnWeaponHitHeadshot";
    }
    if (Key(j) == "bus:OnCharacterDie") {
      EXPECT_NE(j.value("kind", "character"), "character") << j;
      ++deaths;
    }
    scores += Key(j) == "score";
  }
  EXPECT_GE(headshots, 1);
  EXPECT_EQ(deaths, TheLevel::Instance()->iTOTAL_ENEMY);
  EXPECT_GE(scores, 1);
}

TEST_F(BattleTest, TheVictoryWaitsForTheLastArrowStillInTheAir) {
  OpenBattle(1, GAME_MODE::campain);
  ASSERT_TRUE(TapPopupButton(POP_UP::tutorial));
  ASSERT_TRUE(UntilTheArcherStands());
  TheLevel& level = *TheLevel::Instance();
  auto standing = [&] {
    CharacterBase* last = nullptr;
    int alive = 0;
    for (auto& ref : level.LIST_ENEMY)
      if (ref && !ref->isDie()) ++alive, last = ref.get();
    return std::pair{alive, last};
  };
  // The first enemy falls; the second has come.
  CharacterBase* first = level.LIST_ENEMY[0].get();
  ASSERT_TRUE(FramesUntil([&] { return first->gameObject().activeInHierarchy(); }, 600));
  for (int shot = 0; shot < 4 && !first->isDie(); ++shot) {
    auto head = aim::HeadOf(*first);
    ASSERT_TRUE(head.has_value());
    ShootAt(*head);
    UntilTheShotIsDone();
  }
  ASSERT_EQ(standing().first, 1);
  CharacterBase* lastOne = standing().second;
  ASSERT_TRUE(FramesUntil([&] { return lastOne->gameObject().activeInHierarchy(); }, 600));
  ASSERT_FALSE(level.CheckArrowAlive());

  // A high shot that comes down far behind the enemy, then a quick one at its head.
  ShootAt({-2.0f, 6.0f}, 24.0f);
  ASSERT_TRUE(FramesUntil([&] { return level.CheckArrowAlive(); }, 30));
  Ref<Arrow> high;
  for (auto& ref : level.LIST_ARROW_IN_GAMEPLAY)
    if (ref && ref->gameObject().activeInHierarchy()) high = ref;
  ASSERT_TRUE(high);
  Seconds(0.35f);  // the bow is ready again
  auto head = aim::HeadOf(*lastOne);
  ASSERT_TRUE(head.has_value());
  ShootAt(*head);
  ASSERT_TRUE(FramesUntil([&] { return lastOne->isDie(); }, 120));
  ASSERT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::victory));
  ASSERT_TRUE(high->gameObject().activeInHierarchy()) << "the high shot must still be flying";

  // Nothing shows while it flies; the popup comes a second after it has come down.
  FramesUntil([&] { return !high->gameObject().activeInHierarchy() || Showing(POP_UP::victory); },
              240);
  ASSERT_FALSE(Showing(POP_UP::victory)) << "shown with the high shot still in the air";
  ASSERT_FALSE(high->gameObject().activeInHierarchy());
  const double landed = Time::time();
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 120));
  const double waited = Time::time() - landed;
  EXPECT_GE(waited, 1.0);
  EXPECT_LE(waited, 1.0 + 0.3 + 0.05);  // the routine looks every 0.3 s
}

// A headless run of the program paints its art only when something is drawn: its screenshot of
// a battle is the picture of the same battle drawn here, where the art is painted at once.
TEST_F(BattleTest, AHeadlessScreenshotShowsTheArtPaintedWhenFirstDrawn) {
  auto shot = dir_ / "program.png";
  testsupport::Outcome r = testsupport::RunProgram(
      "--headless --seed 20261224 --data-dir " + (dir_ / "program").string() +
      " --scene Gameplay --level 1 --frames 90 --screenshot " + shot.string());
  ASSERT_EQ(r.code, 0) << r.out;
  OpenBattle(1, GAME_MODE::campain);
  Frames(89);
  ASSERT_TRUE(Showing(POP_UP::tutorial));
  Bitmap here = Capture();

  std::optional<Bitmap> img = LoadPng(shot);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width(), here.width());
  ASSERT_EQ(img->height(), here.height());
  long differ = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x) differ += (img->At(x, y) & 0xffffff) != Rgb(here, x, y);
  EXPECT_EQ(differ, 0) << "of " << here.width() * here.height() << " pixels";
}

TEST_F(BattleTest, ABattleIsLostToArrowsShotAtTheArcher) {
  OpenBattle(3, GAME_MODE::campain);
  Ceasefire::Call();  // the arrows below alone
  ASSERT_TRUE(UntilTheArcherStands());
  // The first enemy to arrive shoots, as its kind does, along a curve to the archer's head.
  CharacterBase* enemy = ArrivedEnemy();
  ASSERT_NE(enemy, nullptr);
  Character* archer = Character::Instance();
  for (int shot = 0; shot < 6 && !archer->isDie(); ++shot) EnemyShotAtTheArcher(*enemy);
  ASSERT_TRUE(archer->isDie());
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::gameover); }, 200));
  Frames(30);
  if (const char* dir = std::getenv("ARROWDUEL_BATTLE_SHOTS")) {
    std::filesystem::create_directories(dir);
    SaveScreenshot(std::filesystem::path(dir) / "lost.png");
  }

  auto trace = Trace();
  std::string missing;
  EXPECT_TRUE(InOrder(trace,
                      {"status:loading", "scene:Gameplay", "status:playing", "bus:OnNewArrow",
                       "bus:OnWeaponHitHeadshot", "bus:OnCharacterDie", "bus:OnGameOver",
                       "status:gameover", "popup:gameover"},
                      &missing))
      << missing;
  for (const auto& j : trace)
    if (Key(j) == "bus:OnCharacterDie") {
      EXPECT_EQ(j.value("kind", ""), "character") << j;
    } else if (Key(j) == "bus:OnWeaponHitHeadshot") {
      EXPECT_EQ(j.value("kind", ""), "character") << j;
      EXPECT_EQ(j.value("owner", ""), "enemy_archer") << j;
    }
}

}  // namespace

// The player's arrow against an enemy's in flight: aimed by a drag at a point the enemy arrow
// is to pass just then. They clash, score once and fall; neither hangs in the air, and the
// player's, thrown back, does not wound its own archer.
struct ClashCase {
  const char* name;
  Vec2 meet;  // from the archer's feet
  friend void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }
};

class ClashTest : public BattleTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ClashTest, AnArrowShotIntoAnEnemyArrowInFlightClashesWithItAndBothFall) {
  OpenBattle(3, GAME_MODE::campain);
  Ceasefire::Call();  // the enemy's arrow below alone
  ASSERT_TRUE(UntilTheArcherStands());
  CharacterBase* enemy = ArrivedEnemy();
  ASSERT_NE(enemy, nullptr);
  Character* archer = Character::Instance();
  const int hp = archer->iCurrent_Hp;
  const int score = TheLevel::Instance()->iPlayerScore;
  const Vec2 head = archer->HEAD_POS();
  const Vec2 meet = archer->CURRENT_POS() + GetParam().meet;
  ShootAt(meet);
  Arrow* mine = nullptr;
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (Arrow* a : world().FindObjectsOfType<Arrow>())
          if (a->IsOwnedByPlayer() && a->gameObject().activeInHierarchy()) mine = a;
        return mine != nullptr;
      },
      30));
  // When ours passes the point, stepped as physics steps it.
  auto* myBody = mine->GetComponent<Rigidbody2D>();
  Vec2 p = mine->CURRENT_POS(), v = myBody->velocity();
  int steps = 0;
  float nearest = 1e9f;
  for (int i = 1; i < 120; ++i) {
    v.y -= 29.4f / 60.0f;
    p = p + v / 60.0f;
    if (float d = Vec2::Distance(p, meet); d < nearest) nearest = d, steps = i;
  }
  ASSERT_LT(nearest, 0.3f);
  // Theirs starts on the line from the point away from the archer, as far back as it flies in
  // that time (9 units a second, or its distance a second when nearer than 9).
  const float tau = steps / 60.0f, toHead = Vec2::Distance(meet, head);
  float back = 9.0f * tau;
  if (back + toHead < 9.0f) back = toHead * tau / (1.0f - tau);
  const Vec2 from = meet + (meet - head).Normalized() * back;
  GameObject* obj = Instantiate(*LoadTemplate(enemy->WEAPON->objPrefab));
  obj->SetActive(false);
  auto* theirs = obj->GetComponent<Arrow>();
  theirs->Init(enemy);
  theirs->SetBezierPath(from, head, 1000);
  theirs->transform().position(from);
  obj->SetActive(true);
  Ref<Arrow> flying(theirs);  // an enemy's arrow is deleted when it ends
  ASSERT_TRUE(FramesUntil([&] { return myBody->velocity().x < 0 || !flying; }, 60));
  ASSERT_TRUE(flying) << "it went on to the archer";
  EXPECT_EQ(flying->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
  EXPECT_LT(Vec2::Distance(mine->CURRENT_POS(), meet), 1.0f);
  // Both fall, and are gone within the three seconds of a flight.
  Frames(15);
  EXPECT_LT(myBody->velocity().y, -2.0f);
  if (flying) {
    EXPECT_LT(flying->GetComponent<Rigidbody2D>()->velocity().y, -2.0f);
  }
  EXPECT_TRUE(FramesUntil([&] { return !mine->gameObject().activeInHierarchy() && !flying; }, 200));
  EXPECT_EQ(TheLevel::Instance()->iPlayerScore - score, 50);
  EXPECT_EQ(archer->iCurrent_Hp, hp);
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, ClashTest,
    ::testing::Values(ClashCase{"Near", {6.0f, 2.5f}},
                      // Far enough out that ours, thrown back, reaches the archer after the
                      // moment in which it could still brush the bow arm.
                      ClashCase{"Far", {9.0f, 3.5f}}),
    [](const auto& info) { return std::string(info.param.name); });
