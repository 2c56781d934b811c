// The three enemy kinds fighting in the battle scene, each on a level of its own: archers that
// hit or miss as their aim rule says, loose two arrows a volley when super and walk their path;
// mages that throw their bursts and jump; soldiers that walk in, strike and change their pace
// as their gear breaks; all of them stopped by a freeze and back at the first attack after it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "combat/fighters/character.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_magic.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/field_room.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "content/fighters/fighters.h"
#include "content/levels/levels.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "flow/game_math.h"
#include "flow/the_event_manager.h"
#include "progression/item_data.h"
#include "progression/outfit/animation_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Vec2;
using namespace TheEnumManager;
using content::levels::EnemyDesign;
using content::levels::LevelDesign;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {

constexpr int kLevel = 13;      // no boss, no tutorial
constexpr int kBossLevel = 15;  // the last enemy is the boss
constexpr float kDt = 1.0f / 60.0f;

// What the bus says happened to whom, with the game time.
class Log {
 public:
  struct Shot {
    double at;
    engine::Ref<Arrow> arrow;
    const CharacterBase* owner;
  };
  struct Hit {
    double at;
    std::string what;
    const CharacterBase* who;
    const CharacterBase* by;
  };
  Log() {
    TheEventManager::OnNewArrow += ArrowEvent(this, &Log::OnShot);
    TheEventManager::OnWeaponHitBody += CharacterHitEvent(this, &Log::OnBody);
    TheEventManager::OnWeaponHitHeadshot += CharacterHitEvent(this, &Log::OnHead);
    TheEventManager::OnWeaponHitHat += CharacterHitEvent(this, &Log::OnHat);
    TheEventManager::OnWeaponHitShield += CharacterHitEvent(this, &Log::OnShield);
  }
  ~Log() {
    TheEventManager::OnNewArrow -= ArrowEvent(this, &Log::OnShot);
    TheEventManager::OnWeaponHitBody -= CharacterHitEvent(this, &Log::OnBody);
    TheEventManager::OnWeaponHitHeadshot -= CharacterHitEvent(this, &Log::OnHead);
    TheEventManager::OnWeaponHitHat -= CharacterHitEvent(this, &Log::OnHat);
    TheEventManager::OnWeaponHitShield -= CharacterHitEvent(this, &Log::OnShield);
  }
  std::vector<Shot> ShotsBy(const CharacterBase* owner) const {
    std::vector<Shot> out;
    for (const Shot& s : shots)
      if (s.owner == owner) out.push_back(s);
    return out;
  }
  std::vector<Hit> HitsOn(const CharacterBase* who) const {
    std::vector<Hit> out;
    for (const Hit& h : hits)
      if (h.who == who) out.push_back(h);
    return out;
  }
  std::vector<Shot> shots;
  std::vector<Hit> hits;

 private:
  void OnShot(Arrow* a) { shots.push_back({engine::Time::time(), a, a->_CharacterOwner.get()}); }
  void Note(const char* what, CharacterBase* c, Arrow* a) {
    hits.push_back({engine::Time::time(), what, c, a ? a->_CharacterOwner.get() : nullptr});
  }
  void OnBody(CharacterBase* c, Arrow* a) { Note("body", c, a); }
  void OnHead(CharacterBase* c, Arrow* a) { Note("head", c, a); }
  void OnHat(CharacterBase* c, Arrow* a) { Note("hat", c, a); }
  void OnShield(CharacterBase* c, Arrow* a) { Note("shield", c, a); }
};

EnemyDesign Designed(std::string body, std::optional<Vec2> at = std::nullopt) {
  EnemyDesign e;
  e.strTemplate = std::move(body);
  e.vStartingPos = at;
  e.eHat = HAT::none;
  e.eShield = SHIELD::none;
  e.bSuperEnemy = false;
  return e;
}

class EnemiesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
    aim_ = GameMath::_configprobailityHitTargetOfArcher;
  }
  void TearDown() override {
    GameMath::_configprobailityHitTargetOfArcher = aim_;
    BattleTest::TearDown();
  }
  // Opens a level of these enemies, in this order, and waits until the archer stands at its
  // stand and the first enemy has come (2 s), kept alive through what they throw at it.
  void Open(std::vector<EnemyDesign> enemies, int level = kLevel) {
    LevelDesign d;
    d.iLevel = level;
    d.enemies = std::move(enemies);
    content::RegisterLevels({d});
    watch.emplace();
    OpenBattle(level);
    archer = Character::Instance();
    ASSERT_NE(archer, nullptr);
    archer->ORIGINAL_HP(100000);
    ASSERT_TRUE(FramesUntil([this] { return archer->bIntroMovingCompleted; }, 300));
    ASSERT_TRUE(FramesUntil([this] { return Enemy(0)->gameObject().activeSelf(); }, 300));
    arrived = engine::Time::time();
  }
  CharacterBase* Enemy(size_t i) { return TheLevel::Instance()->LIST_ENEMY.at(i).get(); }
  template <class F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  // The archer rule answers always yes (100), or always no (-1).
  static void ArchersAim(int threshold) {
    GameMath::_configprobailityHitTargetOfArcher = threshold;
  }
  static std::string Clip(CharacterBase* c) {
    return c->m_AnimationManager->m_Animator->currentClip();
  }
  static Arrow* PlayersArrow() {
    engine::GameObject* obj = engine::CreateObject("PlayersArrow");
    auto* a = obj->AddComponent<Arrow>();
    a->_CharacterOwner = engine::Ref<CharacterBase>(Character::Instance());
    return a;
  }

  Character* archer = nullptr;
  double arrived = 0;  // when the first enemy came
  std::optional<Log> watch;

 private:
  int aim_ = 10;
};

// ---- archers --------------------------------------------------------------------------------

struct ArcherPlace {
  const char* name;
  Vec2 at;
  friend void PrintTo(const ArcherPlace& p, std::ostream* os) { *os << p.name; }
};

class ArcherAimTest : public EnemiesTest, public ::testing::WithParamInterface<ArcherPlace> {};

TEST_P(ArcherAimTest, AnArcherWhoseDrawSaysHitHitsAPlayerStandingStill) {
  ArchersAim(100);
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(1, Style::no_move), GetParam().at)}));
  CharacterBase* enemy = Enemy(0);
  // Three attacks: the first 3 s after it came, then one every 5 s (level 13).
  Seconds(3.0f + 2 * enemy->ATTACK_SPEED + 3.0f);
  ASSERT_EQ(watch->ShotsBy(enemy).size(), 3u);
  std::vector<Log::Hit> hits = watch->HitsOn(archer);
  ASSERT_EQ(hits.size(), 3u);
  for (const Log::Hit& h : hits) {
    EXPECT_EQ(h.by, enemy);
    EXPECT_EQ(h.what, "body");
  }
  EXPECT_EQ(archer->ORIGINAL_HP() - archer->CURRENT_HP(), 3 * enemy->DAMAGE);
}

// Its arrows come in along curves that rise a third of the way: from these places they reach
// the archer from the side, under the canopy over its stand.
INSTANTIATE_TEST_SUITE_P(AcrossTheField, ArcherAimTest,
                         ::testing::Values(ArcherPlace{"MiddleLow", {2.0f, -1.6f}},
                                           ArcherPlace{"FarLow", {8.0f, -1.5f}},
                                           ArcherPlace{"FarHigh", {7.5f, 2.8f}},
                                           ArcherPlace{"FarMiddle", {5.5f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// From close by and high up they drop too steeply: the canopy over the stand throws them off.
TEST_F(EnemiesTest, AnAimedArrowDroppingSteeplyOnTheArcherGlancesOffTheCanopy) {
  ArchersAim(100);
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{-2.0f, 2.5f})}));
  Seconds(3.0f + 0.4f + 2.5f);
  ASSERT_EQ(watch->ShotsBy(Enemy(0)).size(), 1u);
  EXPECT_TRUE(watch->HitsOn(archer).empty());
  EXPECT_EQ(archer->CURRENT_HP(), archer->ORIGINAL_HP());
}

TEST_F(EnemiesTest, AMissLandsWithinEightUnitsBeforeOrBehindThePlayer) {
  ArchersAim(-1);
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(2, Style::no_move), Vec2{5, 0}),
            Designed(content::fighters::ArcherTemplate(3, Style::no_move), Vec2{0, 2}),
            Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{7, 2.5f})}));
  const Vec2 stand = archer->CURRENT_POS();
  int before = 0, behind = 0;
  size_t seen = 0;  // the shots looked at, each once (a kept arrow flies again later)
  for (int f = 0; f < 60 * 60; ++f) {
    Frames(1);
    for (; seen < watch->shots.size(); ++seen) {
      Arrow* a = watch->shots[seen].arrow.get();
      ASSERT_NE(a, nullptr);
      ASSERT_FALSE(a->IsOwnedByPlayer());
      // The curve ends where the shot is aimed: the player's height, up to 8 units off.
      EXPECT_FLOAT_EQ(a->vTargetPos.y, stand.y);
      const float off = a->vTargetPos.x - stand.x;
      EXPECT_LE(std::abs(off), 8.0f);
      before += off > 0;
      behind += off < 0;
    }
  }
  EXPECT_GE(seen, 20u);
  EXPECT_GE(before, 5);
  EXPECT_GE(behind, 5);
}

TEST_F(EnemiesTest, ASuperArchersTwoArrowsComeNineTenthsOfASecondApart) {
  EnemyDesign super = Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{6, 0});
  super.bSuperEnemy = true;
  EnemyDesign plain = Designed(content::fighters::ArcherTemplate(2, Style::no_move), Vec2{2, 2});
  plain.bSuperEnemy = false;
  ASSERT_NO_FATAL_FAILURE(Open({super, plain}));
  Seconds(3.0f + Enemy(0)->ATTACK_SPEED + 2.0f);  // two attacks
  std::vector<Log::Shot> shots = watch->ShotsBy(Enemy(0));
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NEAR(shots[1].at - shots[0].at, 0.9, 1.5 * kDt);
  EXPECT_NEAR(shots[3].at - shots[2].at, 0.9, 1.5 * kDt);
  // The first 0.4 s after the attack: 0.1 s, then the "attack" pose of 0.3 s.
  EXPECT_NEAR(shots[0].at - arrived, 3.0 + 0.4, 1.5 * kDt);
  EXPECT_NEAR(shots[2].at - shots[0].at, Enemy(0)->ATTACK_SPEED, 1.5 * kDt);
  std::vector<Log::Shot> others = watch->ShotsBy(Enemy(1));
  EXPECT_EQ(others.size(), 1u) << "one arrow an attack";
}

TEST_F(EnemiesTest, APatrollingArcherWalksItsPathInALoop) {
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(1, Style::square), Vec2{1, -0.5f})}));
  auto* enemy = static_cast<EnemyArcher*>(Enemy(0));
  ASSERT_EQ(enemy->iTotalPathPoint, 4);
  const std::vector<Vec2> path = enemy->LIST_PATH;
  EXPECT_FLOAT_EQ(enemy->fMovingSpeed, 2.0f);  // medium
  // When it stands at a point of its path, once it has left where it came.
  const Vec2 came = enemy->CURRENT_POS();
  ASSERT_TRUE(FramesUntil([&] { return enemy->CURRENT_POS() != came; }, 60));
  EXPECT_NEAR(engine::Time::time() - arrived, 0.5, 1.5 * kDt);  // it stands its first 0.5 s
  std::vector<size_t> visits;
  std::vector<double> when;
  for (int f = 0; f < 60 * 14; ++f) {
    Frames(1);
    for (size_t i = 0; i < path.size(); ++i)
      if (enemy->CURRENT_POS() == path[i] && (visits.empty() || visits.back() != i)) {
        visits.push_back(i);
        when.push_back(engine::Time::time());
      }
  }
  // Round the square and round again, point after point, at 2 units a second.
  ASSERT_GE(visits.size(), 8u);
  for (size_t k = 0; k < visits.size(); ++k) EXPECT_EQ(visits[k], k % path.size());
  for (size_t k = 1; k < visits.size(); ++k) {
    const float side = Vec2::Distance(path[visits[k - 1]], path[visits[k]]);
    EXPECT_NEAR(when[k] - when[k - 1], side / 2.0f, 2 * kDt);
  }
  // Its ground and its bar go with it.
  EXPECT_NEAR(enemy->objGround->transform().position().x, enemy->CURRENT_POS().x, 1e-3f);
}

// An archer shoots past the others of its side: its arrow goes through a comrade standing in
// its way, and on to the player.
TEST_F(EnemiesTest, AnArchersArrowPassesThroughAComradeInItsWay) {
  ArchersAim(100);
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{8.0f, -1.5f}),
            Designed(content::fighters::ArcherTemplate(2, Style::no_move), Vec2{5.8f, -0.3f})}));
  CharacterBase* shooter = Enemy(0);
  CharacterBase* comrade = Enemy(1);
  ASSERT_TRUE(FramesUntil([&] { return comrade->gameObject().activeSelf(); }, 60 * 5));
  std::vector<engine::Collider2D*> parts;
  comrade->gameObject().GetComponentsInChildren(parts, false);
  bool through = false;
  // Its first shot after the comrade came.
  const size_t before = watch->ShotsBy(shooter).size();
  ASSERT_TRUE(FramesUntil([&] { return watch->ShotsBy(shooter).size() > before; }, 60 * 6));
  const size_t hitsBefore = watch->HitsOn(archer).size();
  engine::Ref<Arrow> arrow = watch->ShotsBy(shooter).back().arrow;
  auto struck = [&] {
    std::vector<Log::Hit> hits = watch->HitsOn(archer);
    return std::any_of(hits.begin() + static_cast<long>(hitsBefore), hits.end(),
                       [&](const Log::Hit& h) { return h.by == shooter; });
  };
  for (int f = 0; f < 150 && !struck(); ++f) {
    for (engine::Collider2D* c : parts) through |= c->OverlapPoint(arrow->CURRENT_POS());
    Frames(1);
  }
  EXPECT_TRUE(through) << "the curve does not cross the comrade";
  EXPECT_EQ(comrade->CURRENT_HP(), comrade->ORIGINAL_HP());
  EXPECT_TRUE(watch->HitsOn(comrade).empty());
  EXPECT_TRUE(struck()) << "it went on to the player";
}

// A hit hat's or shield's counter shows over the head, or beside it when over it would be under
// the HUD's top bar; the health bar of one placed high stays below it too.
TEST_F(EnemiesTest, AHighEnemysCounterAndBarStayInThePictureBelowTheHud) {
  EnemyDesign high =
      Designed(content::fighters::ArcherTemplate(2, Style::no_move), Vec2{7.2f, 2.8f});
  high.eShield = SHIELD::shield_2;
  EnemyDesign low = Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{2, -1.5f});
  low.eShield = SHIELD::shield_2;
  ASSERT_NO_FATAL_FAILURE(Open({high, low}));
  ASSERT_TRUE(FramesUntil([&] { return Enemy(1)->gameObject().activeSelf(); }, 60 * 5));
  const float hudBottom = 5.0f;  // the level label, the enemy bar and the score's top bar
  for (size_t i : {size_t(0), size_t(1)}) {
    SCOPED_TRACE(i);
    CharacterBase* e = Enemy(i);
    TheEventManager::PostEnemy_OnWeaponHitShield(e, PlayersArrow());
    engine::Transform& counter = e->_thisItemText->transform();
    ASSERT_TRUE(counter.gameObject().activeInHierarchy());
    const Vec2 at = counter.position();
    EXPECT_LT(at.y + 0.25f, hudBottom);
    EXPECT_LT(at.x + 0.45f, 12.45f);
    EXPECT_GT(at.y, e->CURRENT_POS().y + 1.0f) << "by the head";
    EXPECT_LT(e->m_TranHP->position().y + 0.1f, hudBottom);
  }
  // With room over the head, that is where it shows.
  EXPECT_NEAR(Enemy(1)->_thisItemText->transform().position().x, Enemy(1)->CURRENT_POS().x, 1e-3f);
}

// An archer whose kind's places are all taken (a horizontal patroller comes in on the line x = 1,
// where two others stand one over the other) comes in elsewhere on the field, clear of them and
// in view, rather than into one of them.
TEST_F(EnemiesTest, AnArcherWhoseOwnPlacesAreTakenComesInClearElsewhere) {
  for (Style style : {Style::horizontal, Style::vertical}) {
    SCOPED_TRACE(static_cast<int>(style));
    // The two block every place of the kind: x = 1 for a horizontal one, y = 0.5 for a vertical.
    const bool across = style == Style::horizontal;
    const Vec2 a = across ? Vec2{1.0f, -2.0f} : Vec2{-1.0f, 0.5f};
    const Vec2 b = across ? Vec2{1.0f, 2.0f} : Vec2{5.5f, 0.5f};
    ASSERT_NO_FATAL_FAILURE(Open({Designed(content::fighters::ArcherTemplate(1, Style::no_move), a),
                                  Designed(content::fighters::ArcherTemplate(2, Style::no_move), b),
                                  Designed(content::fighters::ArcherTemplate(1, style))}));
    ASSERT_TRUE(FramesUntil([&] { return Enemy(2)->gameObject().activeSelf(); }, 60 * 10));
    const std::optional<field_room::Area> mine = Enemy(2)->FieldArea();
    ASSERT_TRUE(mine);
    const field_room::Area others[] = {*Enemy(0)->FieldArea(), *Enemy(1)->FieldArea()};
    const Vec2 at = Enemy(2)->CURRENT_POS();
    EXPECT_GE(field_room::Room(*mine, others), 1.0f) << at.x << ", " << at.y;
    EXPECT_TRUE(field_room::Fair(*mine)) << at.x << ", " << at.y;
  }
}

// A field full from side to side (a row of archers standing shoulder to shoulder) leaves no
// place for the next one: it waits off the field, and comes in clear of the others once one of
// them have fallen, where they stood.
TEST_F(EnemiesTest, OnAFullFieldTheNextEnemyWaitsForRoomThenComesInClear) {
  std::vector<EnemyDesign> row;
  for (float x : {-3.5f, -1.0f, 1.5f, 4.0f, 6.5f, 9.0f})
    row.push_back(Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{x, 0.5f}));
  row.push_back(Designed(content::fighters::kMage));
  ASSERT_NO_FATAL_FAILURE(Open(row));
  ASSERT_TRUE(FramesUntil([&] { return Enemy(5)->gameObject().activeSelf(); }, 60 * 30));
  Seconds(12.0f);  // its turn came and went
  CharacterBase* mage = Enemy(6);
  EXPECT_FALSE(mage->gameObject().activeSelf())
      << "came in at " << mage->CURRENT_POS().x << ", " << mage->CURRENT_POS().y;
  for (size_t i : {3u, 4u}) {
    Enemy(i)->CURRENT_HP(0);
    Enemy(i)->Die();
  }
  ASSERT_TRUE(FramesUntil([&] { return mage->gameObject().activeSelf(); }, 60 * 3));
  std::vector<field_room::Area> others;
  for (size_t i : {0u, 1u, 2u, 5u}) others.push_back(*Enemy(i)->FieldArea());
  const Vec2 at = mage->CURRENT_POS();
  EXPECT_GE(field_room::Room(*mage->FieldArea(), others), 1.0f) << at.x << ", " << at.y;
  EXPECT_TRUE(at.x > 3.9f && at.x < 6.6f) << at.x;
}

// ---- mages ----------------------------------------------------------------------------------

TEST_F(EnemiesTest, ABossMageThrowsItsBurstOfThreeThenJumpsToAClearPlace) {
  EnemyDesign guard = Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{6, -1});
  ASSERT_NO_FATAL_FAILURE(
      Open({guard, Designed(content::fighters::kMage, Vec2{2, 0.5f})}, kBossLevel));
  auto* mage = static_cast<EnemyMagic*>(Enemy(1));
  ASSERT_TRUE(FramesUntil([&] { return mage->gameObject().activeSelf(); }, 60 * 5));
  ASSERT_TRUE(mage->IsBoss);
  ASSERT_NE(mage->WEAPON, nullptr);
  EXPECT_EQ(mage->WEAPON->eWeapon, WEAPON::fireball_boss);
  const double came = engine::Time::time();
  const Vec2 from = mage->CURRENT_POS();
  // 3 s, 0.1 s, then each fireball after its 0.3 s pose and 0.5 s after the one before.
  Vec2 jumped{};
  double jumpedAt = 0;
  for (int f = 0; f < 60 * 7 && jumpedAt == 0; ++f) {
    Frames(1);
    if (mage->CURRENT_POS() != from) jumped = mage->CURRENT_POS(), jumpedAt = engine::Time::time();
  }
  std::vector<Log::Shot> burst = watch->ShotsBy(mage);
  ASSERT_EQ(burst.size(), 3u);
  const double first = came + 3.0 + 0.1 + 0.3;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(burst[i].at, first + 0.8 * double(i), 1.5 * kDt);
    auto* ball = dynamic_cast<Fireball*>(burst[i].arrow.get());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->eWeapon, WEAPON::fireball_boss);
    // Each flatter than the one before: the raise is the distance over 1, 1.5, 2.
    const float d = Vec2::Distance(ball->vBeginPos, ball->vTargetPos);
    EXPECT_NEAR(ball->fBezierHigh, d / (1.0f + 0.5f * float(i)), 1e-3f);
    EXPECT_LE(std::abs(ball->vTargetPos.x - archer->CURRENT_POS().x), 3.0f);
  }
  // The jump: 1 s after the last fireball's 0.5 s, to a place clear of the guard.
  ASSERT_GT(jumpedAt, 0.0);
  EXPECT_NEAR(jumpedAt, burst[2].at + 0.5 + 1.0, 1.5 * kDt);
  field_room::Area at = field_room::Standing(jumped, 1.5f);
  EXPECT_TRUE(field_room::Fair(at)) << jumped.x << ", " << jumped.y;
  EXPECT_FALSE(at.Overlaps(*Enemy(0)->FieldArea())) << jumped.x << ", " << jumped.y;
  EXPECT_FALSE(mage->bIsAttacking);
}

TEST_F(EnemiesTest, AFrozenMageStopsItsBurstAtOnceAndResumesOnTheFirstAttackAfterTheFreeze) {
  ASSERT_NO_FATAL_FAILURE(Open({Designed(content::fighters::kMage, Vec2{3, 0})}, kBossLevel));
  auto* mage = static_cast<EnemyMagic*>(Enemy(0));
  ASSERT_TRUE(mage->IsBoss);  // three fireballs a burst
  // Frozen just after its first fireball.
  ASSERT_TRUE(FramesUntil([&] { return watch->ShotsBy(mage).size() == 1; }, 60 * 5));
  Frames(6);
  ASSERT_TRUE(mage->bIsAttacking);
  TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
  const double frozeAt = engine::Time::time();
  ASSERT_TRUE(mage->IsFreezeActived);
  EXPECT_FALSE(mage->bIsAttacking);
  const Vec2 stood = mage->CURRENT_POS();
  Seconds(4.9f);
  EXPECT_EQ(watch->ShotsBy(mage).size(), 1u) << "the burst stopped";
  EXPECT_EQ(mage->CURRENT_POS(), stood) << "no jump while frozen";
  ASSERT_TRUE(FramesUntil([&] { return !mage->IsFreezeActived; }, 30));
  const double thawed = engine::Time::time();
  EXPECT_NEAR(thawed - frozeAt, 5.0, 1.5 * kDt);
  // Hit between two attacks, it flinches again.
  TheEventManager::PostEnemy_OnWeaponHitBody(mage, PlayersArrow());
  Frames(2);
  EXPECT_EQ(Clip(mage), "hit");
  // The attacks came every 5 s from 3 s after it came: the first after the thaw starts the
  // next burst.
  const double period = mage->ATTACK_SPEED;
  double tick = arrived + 3.0;
  while (tick < thawed) tick += period;
  ASSERT_TRUE(FramesUntil([&] { return watch->ShotsBy(mage).size() == 2; }, 60 * 8));
  EXPECT_NEAR(watch->ShotsBy(mage)[1].at, tick + 0.1 + 0.3, 1.5 * kDt);
}

TEST_F(EnemiesTest, AnArcherFrozenWhileDrawingShootsNothingAndFlinchesAfterTheThaw) {
  ArchersAim(100);
  ASSERT_NO_FATAL_FAILURE(
      Open({Designed(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{4, -1})}));
  CharacterBase* enemy = Enemy(0);
  // In its 0.3 s pose before the arrow leaves.
  Seconds(3.0f + 0.1f + 0.15f);
  ASSERT_TRUE(enemy->bIsAttacking);
  TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
  EXPECT_FALSE(enemy->bIsAttacking);
  Seconds(5.5f);
  EXPECT_TRUE(watch->ShotsBy(enemy).empty());
  TheEventManager::PostEnemy_OnWeaponHitBody(enemy, PlayersArrow());
  Frames(2);
  EXPECT_EQ(Clip(enemy), "hit");
}

// ---- soldiers -------------------------------------------------------------------------------

class SoldierTest : public EnemiesTest {
 protected:
  // Its speed over the last frame, in units a second.
  float Pace(EnemySoldier* s) {
    const float x = s->CURRENT_POS().x;
    Frames(1);
    return (x - s->CURRENT_POS().x) / kDt;
  }
  float Playback(EnemySoldier* s) { return s->m_AnimationManager->m_Animator->speed(); }
};

TEST_F(SoldierTest, ASoldierWhoseShieldBreaksRunsAndSlowsAgainWhenItLosesItsHat) {
  EnemyDesign soldier = Designed(content::fighters::kSoldier);
  soldier.eShield = SHIELD::shield_1;
  soldier.eHat = HAT::hat_1;
  ASSERT_NO_FATAL_FAILURE(Open({soldier}));
  auto* s = static_cast<EnemySoldier*>(Enemy(0));
  ASSERT_NE(s->SHIELD, nullptr);
  ASSERT_NE(s->HAT, nullptr);
  Frames(2);
  EXPECT_NEAR(Pace(s), 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(Playback(s), 0.7f);
  EXPECT_FLOAT_EQ(s->m_AnimationManager->m_Animator->GetFloat("speed"), 1.0f);
  while (s->SHIELD) TheEventManager::PostEnemy_OnWeaponHitShield(s, PlayersArrow());
  Seconds(0.45f);  // the stagger of the last hit
  EXPECT_NEAR(Pace(s), 3.5f, 0.01f);
  EXPECT_FLOAT_EQ(Playback(s), 1.3f);
  while (s->HAT) TheEventManager::PostEnemy_OnWeaponHitHat(s, PlayersArrow());
  Seconds(0.45f);
  EXPECT_NEAR(Pace(s), 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(Playback(s), 1.0f);
}

TEST_F(SoldierTest, ASoldierHitTwiceStandsUntilFourTenthsOfASecondAfterTheSecondHit) {
  ASSERT_NO_FATAL_FAILURE(Open({Designed(content::fighters::kSoldier)}));
  auto* s = static_cast<EnemySoldier*>(Enemy(0));
  s->ORIGINAL_HP(100000);
  Seconds(0.5f);
  ASSERT_GT(Pace(s), 1.0f);
  TheEventManager::PostEnemy_OnWeaponHitBody(s, PlayersArrow());
  Seconds(0.3f);
  TheEventManager::PostEnemy_OnWeaponHitBody(s, PlayersArrow());
  const float x = s->CURRENT_POS().x;
  Seconds(0.4f - 2 * kDt);
  EXPECT_EQ(s->CURRENT_POS().x, x) << "still standing";
  Seconds(4 * kDt);
  EXPECT_LT(s->CURRENT_POS().x, x) << "walking again";
}

TEST_F(SoldierTest, ASoldierWalksUpStopsInFrontOfThePlayerAndItsBlowsAlwaysLand) {
  ASSERT_NO_FATAL_FAILURE(Open({Designed(content::fighters::kSoldier)}));
  auto* s = static_cast<EnemySoldier*>(Enemy(0));
  EXPECT_FLOAT_EQ(s->CURRENT_POS().x, 10.0f);
  const float stop = s->vTargetPos.x;
  EXPECT_GE(stop, GameMath::MAIN_CHARACTER_POS.x + 2.0f);
  EXPECT_LE(stop, GameMath::MAIN_CHARACTER_POS.x + 3.0f);
  // 2 units a second from x 10: it arrives exactly, and stands.
  ASSERT_TRUE(FramesUntil([&] { return s->bCompletedMove(); }, 60 * 10));
  EXPECT_EQ(s->CURRENT_POS().x, stop);
  Frames(2);
  EXPECT_FLOAT_EQ(s->m_AnimationManager->m_Animator->GetFloat("speed"), 0.0f);
  // Its attacks strike the player's body, 0.5 s after the swing, with its hand weapon.
  ASSERT_TRUE(FramesUntil([&] { return !watch->HitsOn(archer).empty(); }, 60 * 8));
  Log::Hit blow = watch->HitsOn(archer).front();
  EXPECT_EQ(blow.what, "body");
  EXPECT_EQ(blow.by, s);
  EXPECT_EQ(archer->ORIGINAL_HP() - archer->CURRENT_HP(), s->DAMAGE);
  // On the player's shield when it carries one.
  archer->SHIELD = TheWeaponManager::Instance()->GetShield(SHIELD::shield_2);
  archer->DEFENSE_SHIELD = 100;
  const size_t blows = watch->HitsOn(archer).size();
  ASSERT_TRUE(FramesUntil([&] { return watch->HitsOn(archer).size() > blows; }, 60 * 8));
  EXPECT_EQ(watch->HitsOn(archer).back().what, "shield");
}

TEST_F(SoldierTest, AFrozenSoldierNeitherWalksNorStrikesAndGoesOnAfterTheThaw) {
  ASSERT_NO_FATAL_FAILURE(Open({Designed(content::fighters::kSoldier)}));
  auto* s = static_cast<EnemySoldier*>(Enemy(0));
  ASSERT_TRUE(FramesUntil([&] { return s->bCompletedMove(); }, 60 * 10));
  // Frozen in its swing: the blow does not fall.
  ASSERT_TRUE(FramesUntil([&] { return s->bIsAttacking; }, 60 * 8));
  TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
  Seconds(4.9f);
  EXPECT_TRUE(watch->HitsOn(archer).empty());
  ASSERT_TRUE(FramesUntil([&] { return !s->IsFreezeActived; }, 30));
  ASSERT_TRUE(FramesUntil([&] { return !watch->HitsOn(archer).empty(); }, 60 * 6));
}

}  // namespace
