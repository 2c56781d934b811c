// The fighters drawn in the engine: built from their templates, dressed by their outfit and
// standing where the battle puts them.
#include <cstdlib>

#include "combat/aiming/player_input.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_magic.h"
#include "combat/fighters/enemy_soldier.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "fighters_fixture.h"

using engine::Vec2;

// The strict checks here are few: the battlefield template loads, the player exists, and he ends
// up at his fixed x. The rest of the scene is laid out for the kept picture.
TEST_F(FightersTest, TheCastStandsDressedOnTheBattlefield) {
  MakeCamera(engine::Color::Rgb(0x7db7e3));
  engine::GameObject* bg = world().Instantiate(*world().LoadTemplate(content::BackgroundPath(0)));
  ASSERT_NE(bg, nullptr);
  // The outfit is set in the profile before ReadyPlayer, so it is already chosen when the archer
  // is built.
  Profile().WEAPON_IN_USE = TheEnumManager::WEAPON::weapon_5;
  Profile().HAT_N_USE = TheEnumManager::HAT::hat_2;
  Profile().SHIELD_IN_USE = TheEnumManager::SHIELD::shield_3;
  Profile().CURRENT_ARMOR = TheEnumManager::ARMOR::armor_3;
  Character* player = ReadyPlayer();
  ASSERT_NE(player, nullptr);
  auto* a1 = MakeEnemy<EnemyArcher>(
      content::fighters::ArcherTemplate(1, EnemyArcher::ARCHER_MOVE_STYLE::no_move));
  auto* a2 = MakeEnemy<EnemyArcher>(
      content::fighters::ArcherTemplate(2, EnemyArcher::ARCHER_MOVE_STYLE::no_move));
  auto* a3 = MakeEnemy<EnemyArcher>(
      content::fighters::ArcherTemplate(3, EnemyArcher::ARCHER_MOVE_STYLE::no_move));
  auto* mage = MakeEnemy<EnemyMagic>(content::fighters::kMage, true);
  auto* soldier = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
  // Archers and mages carry their own raised ground, so they can be put at different heights; the
  // soldier has none and gets a y of -3.66, down on the field.
  a1->CURRENT_POS({-1.5f, 1.2f});
  a2->CURRENT_POS({2.5f, -0.6f});
  a3->CURRENT_POS({6.0f, 2.4f});
  mage->CURRENT_POS({9.0f, 0.2f});
  soldier->CURRENT_POS({-2.8f, -3.66f});
  Frames(30);
  Keep("cast.png");
  EXPECT_NEAR(player->CURRENT_POS().x, -6.57f, 1e-4f);
}

namespace {
// The battle's ground, as far as a falling body is concerned.
void Ground() {
  engine::GameObject* g = engine::World::Get().CreateObject("Ground");
  // The box is 3 high and centred 1.5 below kGroundY, so its top edge lies exactly at kGroundY; at
  // 40 wide it reaches from x = -20 to 20.
  g->transform().position({0, content::art::kGroundY - 1.5f});
  g->AddComponent<engine::BoxCollider2D>()->size({40, 3});
}
}  // namespace

TEST_F(FightersTest, TheDeadFallAsRagdollsThatHoldTogether) {
  MakeCamera(engine::Color::Rgb(0x7db7e3));
  world().Instantiate(*world().LoadTemplate(content::BackgroundPath(0)));
  Ground();
  Character* player = ReadyPlayer();
  auto* archer = MakeEnemy<EnemyArcher>(
      content::fighters::ArcherTemplate(2, EnemyArcher::ARCHER_MOVE_STYLE::no_move));
  auto* soldier = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
  archer->CURRENT_POS({3.0f, 0.0f});
  soldier->CURRENT_POS({-1.0f, -3.66f});
  Frames(10);
  Keep("before_death.png");
  Arrow* shot = ArrowOf(player);
  // The hits are posted straight to the event manager, so the deaths don't depend on an arrow's
  // flight or aim. Each victim is struck by an arrow from the other side.
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(soldier, shot);
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, ArrowOf(archer));
  Frames(12);
  Keep("dying.png");
  Frames(100);
  Keep("dead.png");
  // Close-ups are taken only when the variable is set, to whatever value. The camera is put back
  // afterwards, and the checks below read only bodies and joints, so they are the same either way.
  if (std::getenv("ARROWDUEL_FIGHTER_SHOTS")) {
    auto* cam = engine::Camera::main();
    cam->orthographicSize(2.0f);
    cam->transform().position(player->LIST_RIGI_BODY[0]->transform().position());
    Keep("dead_player_close.png");
    cam->transform().position(soldier->LIST_RIGI_BODY[0]->transform().position());
    Keep("dead_soldier_close.png");
    cam->orthographicSize(7.0f);
    cam->transform().position({0, 0});
  }
  // The casts give the list one element type, since the two pointers differ. The enemy archer is
  // left out because nothing hit him.
  for (CharacterBase* body :
       {static_cast<CharacterBase*>(player), static_cast<CharacterBase*>(soldier)}) {
    SCOPED_TRACE(body->gameObject().name());
    // Lying on the ground, not through it, and come to rest.
    float height = 0;
    for (engine::Rigidbody2D* part : body->LIST_RIGI_BODY) {
      float y = part->transform().position().y;
      EXPECT_GT(y, content::art::kGroundY - 0.35f) << part->gameObject().name();
      // Heights are summed relative to the ground and averaged below, so one limb may stick up but
      // a body still upright fails. An empty part list would give 0/0, which is not a number and
      // fails the comparison too.
      height += y - content::art::kGroundY;
      EXPECT_LT(part->velocity().Length(), 1.0f) << part->gameObject().name();
    }
    EXPECT_LT(height / float(body->LIST_RIGI_BODY.size()), 0.8f);
    // In one piece: every joint still joins its two parts.
    for (engine::HingeJoint2D* j : body->LIST_HINGE_JOINT) {
      // Each anchor is local to its own body, so both are turned into world points before
      // measuring the gap between them.
      Vec2 mine = j->transform().TransformPoint(j->anchor());
      Vec2 theirs = j->connectedBody()->transform().TransformPoint(j->connectedAnchor());
      EXPECT_LT(Vec2::Distance(mine, theirs), 0.08f) << j->gameObject().name();
    }
  }
}

TEST_F(FightersTest, TheArcherAimsUpAndDownWithItsWholeUpperBody) {
  MakeCamera(engine::Color::Rgb(0x7db7e3));
  world().Instantiate(*world().LoadTemplate(content::BackgroundPath(0)));
  Profile().WEAPON_IN_USE = TheEnumManager::WEAPON::weapon_9;
  Profile().SHIELD_IN_USE = TheEnumManager::SHIELD::shield_5;
  Character* archer = ReadyPlayer();
  PlayerInput input;
  archer->m_PlayerInput = flow::Held<PlayerInput>(&input, *archer);
  input.isTouching = true;
  auto* cam = engine::Camera::main();
  cam->orthographicSize(1.8f);
  cam->transform().position(archer->CURRENT_POS() + Vec2{0.4f, 0.6f});
  float lastLook = -1e9f;
  for (int deg : {-70, -30, 0, 40, 80}) {
    input.vInputUp = archer->m_tranBody->position() + Vec2::FromAngleDeg(float(deg)) * 4.0f;
    Frames(2);
    // The bow points along the aim, and the head looks further up the higher it goes.
    Vec2 bow = archer->m_tranAttackPoint->position() - archer->m_tranBody->position();
    EXPECT_NEAR(bow.AngleDeg(), float(deg), 3.0f);
    float look = archer->_tranHead->rotation();
    EXPECT_GT(look, lastLook + 5.0f) << deg;
    lastLook = look;
    Keep(("aim_" + std::to_string(deg) + ".png").c_str());
  }
}

TEST_F(FightersTest, FightersBreatheStandingStrideWalkingAndFlinchWhenHit) {
  MakeCamera(engine::Color::Rgb(0x7db7e3));
  world().Instantiate(*world().LoadTemplate(content::BackgroundPath(0)));
  // MakePlayer is used here rather than ReadyPlayer because the walk-in itself is being watched.
  Character* archer = MakePlayer();
  engine::Transform* thigh = archer->transform().Find("thigh_front");
  engine::Transform* head = archer->transform().Find("torso/head");
  ASSERT_TRUE(thigh && head);
  // The walk-in: the legs swing.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    lo = std::min(lo, thigh->localRotation());
    hi = std::max(hi, thigh->localRotation());
    if (i == 12) Keep("walk_in.png");
  }
  EXPECT_GT(hi - lo, 30.0f);
  // The cap of 60 frames keeps a walk-in that never completes from hanging the test.
  for (int i = 0; i < 60 && !archer->bIntroMovingCompleted; ++i) Frames(1);
  // Standing: still legs, a breathing chest and head.
  Frames(10);
  float legLo = 1e9f, legHi = -1e9f, headLo = 1e9f, headHi = -1e9f;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    legLo = std::min(legLo, thigh->localRotation());
    legHi = std::max(legHi, thigh->localRotation());
    // The head hangs under the torso, so its world height picks up the chest's movement as well as
    // its own.
    headLo = std::min(headLo, head->position().y);
    headHi = std::max(headHi, head->position().y);
  }
  EXPECT_LT(legHi - legLo, 1.0f);
  EXPECT_GT(headHi - headLo, 0.01f);
  // Bounded on both sides: a frozen pose fails the check above, an exaggerated bob fails this one.
  EXPECT_LT(headHi - headLo, 0.08f);
  // A hit: the body flinches back and comes back.
  engine::Transform* torso = archer->transform().Find("torso");
  float before = torso->localRotation();
  archer->PlayAnimation("hit");
  Frames(5);
  // A positive rotation is counter-clockwise, which tips an archer facing right backwards.
  EXPECT_GT(torso->localRotation(), before + 3.0f);
  Keep("hit.png");
  Frames(30);
  // The starting angle was taken at some moment of the breathing, so the return is allowed 3
  // degrees of difference.
  EXPECT_NEAR(torso->localRotation(), before, 3.0f);
}
