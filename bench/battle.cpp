// The battle scene, as the program opens it with --scene Gameplay --level N, run headless:
//  - a heavy battle frame (logic and physics, nothing drawn): eight enemies on the field that
//    fight back (archers shooting, one of them twice an attack, one walking its path, a mage
//    and a boss mage throwing their bursts and jumping, soldiers striking) and 10, 40, 100 or
//    300 of the archer's arrows in flight besides theirs, against a bare Box2D world that
//    copies the scene's bodies (count, types, shapes, sensors, filters, joints, masses) and
//    steps them alike: the awake kinematic body parts swaying as animated parts do, the arrows
//    turned along their flight and shot again as they land or leave. The two take turns; the
//    curve of their medians and ratios is printed at the end. Under callgrind
//    (--instr-atstart=no) only these frames are counted, each run dumped on its own.
//  - a fingerprint of that battle's contacts and bodies, frame after frame, to see that a change
//    meant to leave the physics as it was leaves it;
//  - the heap allocations of that steady frame, headless and drawn at 1920 x 1080 by the
//    software renderer;
//  - a whole campaign battle won by scripted shots through the pointer: how many times faster
//    than real time it runs headless, and the time of each of its frames when every one is
//    also drawn at 1920 x 1080.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "../tests/support/aim.h"
#include "alloc_count.h"  // every heap allocation, to see that a steady frame makes none
#include "battle/main_code_gameplay.h"
#include "battle/the_level.h"
#include "battle_session.h"
#include "combat/aiming/bezier.h"
#include "combat/fighters/battle_links.h"
#include "combat/fighters/body_component.h"
#include "combat/fighters/character.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/shot_pool.h"
#include "combat/projectiles/the_collider.h"
#include "content/fighters/fighters.h"
#include "content/levels/level_design.h"
#include "content/levels/levels.h"
#include "engine/core/program_state.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/system.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "medians.h"
#include "screens/the_ui_manager.h"

using namespace engine;
using GAME_MODE = TheEnumManager::GAME_MODE;
using GAME_STATUS = GameManager::GAME_STATUS;
using POP_UP = TheUiManager::POP_UP;
using Clock = std::chrono::steady_clock;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kFall = -29.4f;  // an arrow's gravity: 9.8 times its scale of 3
constexpr int kEnemies = 8;
constexpr int kProjectiles = 40;              // the drawn frame's
constexpr int kCurve[] = {10, 40, 100, 300};  // the logic frame's, against bare Box2D
// A designed boss level of the campaign, eight enemies all on the field after 30 s: four
// archers (one a super archer, one patrolling), a mage, two soldiers, and last the boss, a
// mage. Its design is this benchmark's own (RegisterHeavyLevel).
constexpr int kHeavyLevel = 15;
constexpr GAME_MODE kHeavyMode = GAME_MODE::campain;
constexpr int kRepetitions = 7;
constexpr long kFrames = 600;  // ten seconds of battle per run
// The field as the arrows know it: past these they are gone.
constexpr float kFieldHalfWidth = 13.0f;
constexpr float kFieldBottom = -7.3f;
constexpr float kGroundLine = -4.3f;

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / "arrowduel-bench-battle";
}

// ---- the battle scene -------------------------------------------------------------------

void RegisterHeavyLevel() {
  using content::levels::EnemyDesign;
  auto enemy = [](std::string body, std::optional<Vec2> at, std::optional<bool> super = {}) {
    EnemyDesign e;
    e.strTemplate = std::move(body);
    e.vStartingPos = at;
    e.bSuperEnemy = super;
    e.eHat = TheEnumManager::HAT::hat_1;
    e.eShield = TheEnumManager::SHIELD::none;
    return e;
  };
  using Style = EnemyArcher::ARCHER_MOVE_STYLE;
  content::levels::LevelDesign d;
  d.iLevel = kHeavyLevel;
  d.enemies = {enemy(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{2.8f, -1.4f}, true),
               enemy(content::fighters::ArcherTemplate(2, Style::horizontal), Vec2{1.0f, 0.9f}),
               enemy(content::fighters::kMage, Vec2{7.4f, 1.2f}),
               enemy(content::fighters::kSoldier, std::nullopt),
               enemy(content::fighters::ArcherTemplate(3, Style::no_move), Vec2{-0.8f, -1.3f}),
               enemy(content::fighters::ArcherTemplate(1, Style::no_move), Vec2{9.0f, -1.0f}),
               enemy(content::fighters::kSoldier, std::nullopt),
               enemy(content::fighters::kMage, Vec2{4.6f, -1.6f})};
  content::RegisterLevels({d});
}

// The battle opened as the command line opens it, this benchmark's data folder, with the heavy
// level's design.
class Session : public BattleSession {
 public:
  Session(benchmark::State& state, int w, int h, int level, GAME_MODE mode, bool drawn = false)
      : BattleSession(state, DataDir(), w, h, level, mode, drawn) {
    RegisterHeavyLevel();
  }
};

// The enemies on the field, given health and hats that outlast the run: theirs hurt each other
// too (a fireball's blast, an arrow through one in the way, in the head as well), and the field
// stays full.
void HardyEnemies() {
  if (TheLevel* level = TheLevel::Instance())
    for (auto& ref : level->LIST_ENEMY)
      if (CharacterBase* e = ref.get();
          e && e->gameObject().activeInHierarchy() && e->ORIGINAL_HP() < 999999) {
        e->ORIGINAL_HP(999999);
        if (e->HAT) e->DEFENSE_HAT = 1 << 30;
      }
}

void (*afterFrame)() = nullptr;  // the fingerprint's look at every frame
void Frame() {
  World::Get().Step(kDt);
  HardyEnemies();
  if (afterFrame) afterFrame();
}

bool Won() {
  MainCode_Gameplay* game = MainCode_Gameplay::Instance();
  return game && game->GAME_MANAGER.IsCurrent(GAME_STATUS::victory);
}

bool Showing(POP_UP p) {
  return TheUiManager::Instance() && TheUiManager::Instance()->isShowing(p);
}

// The enemies' arrows and fireballs in the air now.
int EnemyProjectiles() {
  int n = 0;
  if (TheLevel* level = TheLevel::Instance())
    for (auto& ref : level->LIST_ARROW_IN_GAMEPLAY)
      if (Arrow* a = ref.get(); a && a->gameObject().activeInHierarchy() && !a->IsOwnedByPlayer())
        ++n;
  return n;
}

int EnemiesOnField() {
  int n = 0;
  if (TheLevel* level = TheLevel::Instance())
    for (auto& ref : level->LIST_ENEMY)
      if (CharacterBase* e = ref.get(); e && e->gameObject().activeInHierarchy() && !e->isDie())
        ++n;
  return n;
}

// ---- volleys: the archer's arrows kept in the air ---------------------------------------

struct Shot {
  float angle;  // degrees
  float speed;
};

// Where an arrow shot from `from` passes through the field, stepped as physics steps it, until
// it lands, leaves the field or ends its three seconds.
template <class F>
void Fly(Vec2 from, Shot s, F&& at) {
  Vec2 p = from, v = Vec2::FromAngleDeg(s.angle) * s.speed;
  for (int i = 0; i < 180; ++i) {
    v.y += kFall * kDt;
    p = p + v * kDt;
    if (p.y < kGroundLine || p.y < kFieldBottom || std::fabs(p.x) > kFieldHalfWidth) return;
    at(p);
  }
}

// Keeps the air full of the archer's arrows as a heavy moment of a battle has it, each shot the
// way the archer shoots one (taken from its pool, Init, placed at the bow, switched on,
// pushed), along arcs that miss every enemy so that the field stays as it is.
class Volleys {
 public:
  // Picks the arcs that pass every enemy's body and ground piece by a margin.
  bool Plan() {
    Character* archer = Character::Instance();
    if (!archer || !archer->m_tranAttackPoint) return false;
    from_ = archer->m_tranAttackPoint->position();
    std::vector<b2AABB> obstacles;
    b2World& w = PhysicsSystem::Get().world();
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = PhysicsSystem::ColliderOf(f);
        if (!c || c->transform().IsChildOf(&archer->transform())) continue;
        TheCollider* kind = c->gameObject().GetComponent<TheCollider>();
        if (!kind || (kind->eCollider != TheEnumManager::COLLIDER::is_body &&
                      kind->eCollider != TheEnumManager::COLLIDER::is_enemy_ground))
          continue;
        obstacles.push_back(f->GetAABB(0));
      }
    // A patrolling archer anywhere on its path; the others where they stand now.
    places_.clear();
    if (TheLevel* level = TheLevel::Instance())
      for (auto& ref : level->LIST_ENEMY) {
        CharacterBase* e = ref.get();
        if (!e || !e->gameObject().activeInHierarchy()) continue;
        auto* patrol = dynamic_cast<EnemyArcher*>(e);
        if (patrol && patrol->eArcherMoveStyle != EnemyArcher::ARCHER_MOVE_STYLE::no_move) {
          if (std::optional<field_room::Area> a = e->FieldArea()) {
            b2AABB box;
            box.lowerBound = b2Vec2(a->lo.x, a->lo.y);
            box.upperBound = b2Vec2(a->hi.x, a->hi.y);
            obstacles.push_back(box);
          }
          continue;
        }
        places_.push_back({e, e->CURRENT_POS()});
      }
    constexpr float kMargin = 0.35f;
    std::vector<Shot> shots;
    for (float angle = 10.0f; angle <= 86.0f; angle += 1.0f)
      for (float speed = 12.0f; speed <= 32.0f; speed += 1.0f) {
        bool clear = true;
        Fly(from_, {angle, speed}, [&](Vec2 p) {
          for (const b2AABB& box : obstacles)
            clear &= p.x < box.lowerBound.x - kMargin || p.x > box.upperBound.x + kMargin ||
                     p.y < box.lowerBound.y - kMargin || p.y > box.upperBound.y + kMargin;
        });
        if (clear) shots.push_back({angle, speed});
      }
    // None clear now: the last plan's arcs fly on.
    if (shots.empty()) return !shots_.empty();
    shots_ = std::move(shots);
    return true;
  }
  const std::vector<Shot>& shots() const { return shots_; }
  Vec2 from() const { return from_; }
  // An enemy has moved since the plan (a mage jumped, a soldier walked on): the arcs are
  // planned again, so that the archer's arrows keep missing them.
  bool Stale() const {
    for (const Placed& p : places_)
      if (p.enemy && (p.enemy->CURRENT_POS() - p.at).SqrLength() > 0.01f) return true;
    return false;
  }
  // Plans again when an enemy has moved, outside the timed part of a benchmark's frames.
  void Keep(benchmark::State& state) {
    if (!Stale()) return;
    state.PauseTiming();
    CALLGRIND_STOP_INSTRUMENTATION;
    const long before = alloc_count::allocations();
    Plan();
    planAllocations += alloc_count::allocations() - before;
    CALLGRIND_START_INSTRUMENTATION;
    state.ResumeTiming();
  }
  long planAllocations = 0;  // the plans' own, not the battle's

  // The archer's arrows in the air (or bouncing) now.
  static int InFlight() {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    PoolingObject* pool =
        pools ? pools->GetObjectPooling(TheEnumManager::POOL::main_character_weapon) : nullptr;
    if (!pool) return 0;
    int n = 0;
    for (auto& ref : pool->LIST_POOL)
      if (GameObject* o = ref.get(); o && o->activeInHierarchy()) ++n;
    return n;
  }

  void TopUp(int wanted) {
    for (int n = InFlight(); n < wanted; ++n) Launch(shots_[next_++ % shots_.size()]);
  }

 private:
  void Launch(Shot s) {
    Character* archer = Character::Instance();
    GameObject* obj = TheObjectPoolingManager::Take(TheEnumManager::POOL::main_character_weapon);
    Arrow* arrow = obj ? obj->GetComponent<Arrow>() : nullptr;
    if (!arrow || !archer) return;
    arrow->Init(archer);
    obj->transform().SetParent(nullptr, false);
    obj->transform().position(from_);
    obj->transform().rotation(s.angle - 90.0f);
    obj->SetActive(true);
    arrow->AddForce(Vec2::FromAngleDeg(s.angle) * s.speed);
  }

  struct Placed {
    engine::Ref<CharacterBase> enemy;
    Vec2 at;
  };
  Vec2 from_;
  std::vector<Shot> shots_;
  std::vector<Placed> places_;
  size_t next_ = 0;
};

// The heavy battle: eight enemies in, the air filled with that many arrows, pools grown and the
// stuck arrows of the first volleys come and gone.
// The pools twice as large as the warm-up needed, and half as many more of the enemies'
// projectiles kept: the archer's arcs are planned anew at every jump of a mage, and a moment
// busier than the warm-up's busiest (more stuck arrows at once, a burst blowing up with another)
// finds room.
void RoomToSpare() {
  if (TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance())
    for (PoolingObject& pool : pools->LIST_POOLING_OBECJT) {
      std::vector<GameObject*> taken;
      for (size_t n = pool.LIST_POOL.size(); n > 0; --n)
        if (GameObject* obj = pool.GetObject()) {
          obj->SetActive(true);
          taken.push_back(obj);
        }
      for (GameObject* obj : taken) obj->SetActive(false);
    }
  shot_pool::Plan more;
  if (TheLevel* level = TheLevel::Instance())
    for (auto& ref : level->LIST_ENEMY)
      if (CharacterBase* e = ref.get(); e && e->WEAPON && !e->WEAPON->objPrefab.empty())
        more.Add(e->WEAPON, shot_pool::Count(*e->WEAPON) * 3 / 2);
  more.Make(1);
}

bool HeavyBattle(benchmark::State& state, Volleys& volleys, int projectiles) {
  Frame();
  if (!BattleSession::HardyPlayer()) {
    state.SkipWithError("no player archer");
    return false;
  }
  for (int i = 0; i < 3600 && EnemiesOnField() < kEnemies; ++i) Frame();
  if (EnemiesOnField() < kEnemies) {
    state.SkipWithError("fewer than eight enemies came onto the field");
    return false;
  }
  // The last one has settled at its place, the soldiers have walked up and strike, and every
  // kind has shot.
  auto walking = [] {
    int n = 0;
    if (TheLevel* level = TheLevel::Instance())
      for (auto& ref : level->LIST_ENEMY)
        if (auto* s = dynamic_cast<EnemySoldier*>(ref.get());
            s && s->gameObject().activeInHierarchy() && !s->bCompletedMove())
          ++n;
    return n;
  };
  for (int i = 0; i < 600 || (walking() > 0 && i < 3600); ++i) Frame();
  if (!volleys.Plan()) {
    state.SkipWithError("no arc misses every enemy");
    return false;
  }
  // Twenty seconds of it and more, until the pools have stopped growing for ten seconds: the
  // stuck arrows of volleys' lives come and gone, and the pools grown for the blasts and the
  // clashes that throw the archer's arrows about.
  auto pooled = [] {
    size_t n = 0;
    if (TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance())
      for (const PoolingObject& p : pools->LIST_POOLING_OBECJT) n += p.LIST_POOL.size();
    return n;
  };
  size_t grown = pooled();
  for (int i = 0, still = 0; i < 1200 || (still < 600 && i < 7200); ++i, ++still) {
    if (volleys.Stale() && !volleys.Plan()) break;
    volleys.TopUp(projectiles);
    Frame();
    if (size_t now = pooled(); now != grown) grown = now, still = 0;
  }
  RoomToSpare();
  return true;
}

// ---- the same bodies on bare Box2D ---------------------------------------------------------

// A copy of the scene's physics world: every body with its type, place, velocities, damping,
// flags and mass, every fixture with its shape, material, sensor flag and the layer rules as
// Box2D's own filter bits, every hinge. Stepped as the engine steps (same step and iterations).
class BareWorld {
 public:
  bool CopyFrom(const b2World& from, const Volleys& volleys, std::string& error) {
    world_ = std::make_unique<b2World>(from.GetGravity());
    world_->SetAllowSleeping(from.GetAllowSleeping());
    world_->SetWarmStarting(from.GetWarmStarting());
    world_->SetContinuousPhysics(from.GetContinuousPhysics());
    world_->SetSubStepping(from.GetSubStepping());
    // The engine's layers that are in use, as filter categories.
    std::vector<int> layers;
    auto layerOf = [](b2Fixture* f) {
      Collider2D* c = PhysicsSystem::ColliderOf(f);
      return c ? c->gameObject().layer() : 0;
    };
    auto& src = const_cast<b2World&>(from);
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (std::find(layers.begin(), layers.end(), layerOf(f)) == layers.end())
          layers.push_back(layerOf(f));
    if (layers.size() > 16) {
      error = "more than 16 layers in use";
      return false;
    }
    auto bits = [&](int layer, bool mask) {
      uint16_t out = 0;
      for (size_t i = 0; i < layers.size(); ++i)
        if (mask ? !Physics2D::GetIgnoreLayerCollision(layer, layers[i]) : layers[i] == layer)
          out |= uint16_t(1u << i);
      return out;
    };
    std::map<const b2Body*, b2Body*> copies;
    int index = 0;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext(), ++index) {
      b2BodyDef d;
      d.type = b->GetType();
      d.position = b->GetPosition();
      d.angle = b->GetAngle();
      d.linearVelocity = b->GetLinearVelocity();
      d.angularVelocity = b->GetAngularVelocity();
      d.linearDamping = b->GetLinearDamping();
      d.angularDamping = b->GetAngularDamping();
      d.allowSleep = b->IsSleepingAllowed();
      d.awake = b->IsAwake();
      d.fixedRotation = b->IsFixedRotation();
      d.bullet = b->IsBullet();
      d.enabled = b->IsEnabled();
      d.gravityScale = b->GetGravityScale();
      b2Body* copy = world_->CreateBody(&d);
      copies[b] = copy;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.isSensor = f->IsSensor();
        fd.filter.categoryBits = bits(layerOf(f), false);
        fd.filter.maskBits = bits(layerOf(f), true);
        copy->CreateFixture(&fd);
      }
      if (d.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        copy->SetMassData(&md);
      }
      // An enemy's projectile in curve flight flies its curve again and again, as it is moved:
      // by the velocity to its next point each frame.
      Arrow* curve = nullptr;
      if (d.type == b2_kinematicBody && d.enabled)
        if (b2Fixture* f = b->GetFixtureList())
          if (Collider2D* c = PhysicsSystem::ColliderOf(f))
            if (Arrow* a = c->gameObject().GetComponent<Arrow>(); a && !a->IsOwnedByPlayer())
              curve = a;
      if (curve) {
        curves_.push_back({copy, curve->vBeginPos, curve->vTargetPos, curve->fBezierHigh,
                           curve->fSpeedBezier, curve->fTimeBezier});
      } else if (d.type == b2_kinematicBody && d.awake && d.enabled) {
        swaying_.push_back({copy, copy->GetPosition(), copy->GetAngle(), float(index)});
      }
      if (d.type == b2_dynamicBody && d.bullet) arrows_.push_back({copy, 0.0f});
    }
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) {
        error = "a joint other than a hinge";
        return false;
      }
      auto* r = static_cast<b2RevoluteJoint*>(j);
      b2RevoluteJointDef jd;
      jd.bodyA = copies[j->GetBodyA()];
      jd.bodyB = copies[j->GetBodyB()];
      jd.localAnchorA = r->GetLocalAnchorA();
      jd.localAnchorB = r->GetLocalAnchorB();
      jd.referenceAngle = r->GetReferenceAngle();
      jd.enableLimit = r->IsLimitEnabled();
      jd.lowerAngle = r->GetLowerLimit();
      jd.upperAngle = r->GetUpperLimit();
      jd.enableMotor = r->IsMotorEnabled();
      jd.motorSpeed = r->GetMotorSpeed();
      jd.maxMotorTorque = r->GetMaxMotorTorque();
      jd.collideConnected = j->GetCollideConnected();
      world_->CreateJoint(&jd);
    }
    shots_ = volleys.shots();
    from_ = volleys.from();
    return true;
  }
  int bodies() const { return world_->GetBodyCount(); }
  int contacts() const { return world_->GetContactCount(); }
  size_t curves() const { return curves_.size(); }
  int joints() const { return world_->GetJointCount(); }
  size_t arrows() const { return arrows_.size(); }

  // One frame: the animated parts move, the enemies' projectiles along their curves, the world
  // steps, each arrow turns along its flight and is shot again once it has landed, left the
  // field or flown three seconds.
  void Frame() {
    time_ += kDt;
    for (Curve& c : curves_) {
      c.t += kDt * c.speed;
      if (c.t > 1.5f) c.t = 0.0f;
      Bezier path;
      Vec2 to = path.GetBezier(c.from, c.to, c.high, c.t);
      b2Vec2 at = c.body->GetPosition();
      c.body->SetLinearVelocity(b2Vec2((to.x - at.x) / kDt, (to.y - at.y) / kDt));
    }
    for (const Sway& s : swaying_) {
      float t = time_ * 3.0f + s.phase;
      b2Vec2 to = s.pos + b2Vec2(0.04f * std::sin(t), 0.03f * std::cos(t * 1.3f));
      float angle = s.angle + 0.12f * std::sin(t * 0.8f);
      b2Vec2 at = s.body->GetPosition();
      s.body->SetLinearVelocity(b2Vec2((to.x - at.x) / kDt, (to.y - at.y) / kDt));
      s.body->SetAngularVelocity((angle - s.body->GetAngle()) / kDt);
    }
    world_->Step(kDt, 8, 3);
    for (Flying& a : arrows_) {
      a.age += kDt;
      b2Vec2 p = a.body->GetPosition(), v = a.body->GetLinearVelocity();
      if (p.y < kGroundLine || std::fabs(p.x) > kFieldHalfWidth || a.age > 3.0f ||
          v.LengthSquared() < 1.0f) {
        Shot s = shots_[next_++ % shots_.size()];
        Vec2 shot = Vec2::FromAngleDeg(s.angle) * s.speed;
        a.body->SetTransform(b2Vec2(from_.x, from_.y), (s.angle - 90.0f) * kDeg2Rad);
        a.body->SetLinearVelocity(b2Vec2(shot.x, shot.y));
        a.body->SetAngularVelocity(0.0f);
        a.body->SetAwake(true);
        a.age = 0.0f;
      } else {
        a.body->SetTransform(p, std::atan2(v.y, v.x) - 0.5f * b2_pi);
      }
    }
  }

 private:
  struct Sway {
    b2Body* body;
    b2Vec2 pos;
    float angle;
    float phase;
  };
  struct Flying {
    b2Body* body;
    float age;
  };
  struct Curve {
    b2Body* body;
    Vec2 from, to;
    float high, speed, t;
  };
  std::unique_ptr<b2World> world_;
  std::vector<Sway> swaying_;
  std::vector<Curve> curves_;
  std::vector<Flying> arrows_;
  std::vector<Shot> shots_;
  Vec2 from_;
  size_t next_ = 0;
  float time_ = 0.0f;
};

struct WorldCount {
  int bodies = 0, kinematic = 0, dynamic = 0, fixtures = 0, sensors = 0, joints = 0;
};
WorldCount Count(b2World& w) {
  WorldCount c;
  c.joints = w.GetJointCount();
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    ++c.bodies;
    c.kinematic += b->GetType() == b2_kinematicBody;
    c.dynamic += b->GetType() == b2_dynamicBody;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      ++c.fixtures;
      c.sensors += f->IsSensor();
    }
  }
  return c;
}
void ReportWorld(benchmark::State& state, b2World& w) {
  WorldCount c = Count(w);
  state.counters["bodies"] = c.bodies;
  state.counters["kinematic"] = c.kinematic;
  state.counters["dynamic"] = c.dynamic;
  state.counters["fixtures"] = c.fixtures;
  state.counters["joints"] = c.joints;
}

// ---- the heavy frame, ours and bare ----------------------------------------------------

void Curve(benchmark::internal::Benchmark* b) {
  b->ArgName("projectiles");
  for (int n : kCurve) b->Arg(n);
}

// Callgrind's counts of the timed frames alone, one dump a run.
void Instrument(bool on, const benchmark::State& state, const char* side) {
  if (on) {
    CALLGRIND_START_INSTRUMENTATION;
    return;
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  [[maybe_unused]] std::string name = std::string(side) + "/" + std::to_string(state.range(0));
  CALLGRIND_DUMP_STATS_AT(name.c_str());
}

void BM_BattleFrame(benchmark::State& state) {
  const int projectiles = static_cast<int>(state.range(0));
  Session session(state, 1280, 720, kHeavyLevel, kHeavyMode);
  if (!session.ok() || !session.Load(state)) return;
  Volleys volleys;
  if (!HeavyBattle(state, volleys, projectiles)) return;
  long before = alloc_count::allocations();
  double inFlight = 0, theirs = 0, contacts = 0;
  Instrument(true, state, "ours");
  for (auto _ : state) {
    volleys.Keep(state);
    volleys.TopUp(projectiles);
    Frame();
    inFlight += Volleys::InFlight();
    theirs += EnemyProjectiles();
    contacts += PhysicsSystem::Get().world().GetContactCount();
  }
  Instrument(false, state, "ours");
  state.counters["allocs/frame"] =
      double(alloc_count::allocations() - before - volleys.planAllocations) /
      double(state.iterations());
  state.counters["contacts"] = contacts / double(state.iterations());
  state.counters["enemies"] = EnemiesOnField();
  state.counters["in_flight"] = inFlight / double(state.iterations());
  state.counters["enemy_projectiles"] = theirs / double(state.iterations());
  ReportWorld(state, PhysicsSystem::Get().world());
}
BENCHMARK(BM_BattleFrame)
    ->Apply(Curve)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames)
    ->Repetitions(kRepetitions);

// The same frame drawn by the software renderer at 1920 x 1080, as a phone-sized window shows it.
void BM_BattleFrameDrawnSoftware1920x1080(benchmark::State& state) {
  Session session(state, 1920, 1080, kHeavyLevel, kHeavyMode, true);
  if (!session.ok() || !session.Load(state)) return;
  Volleys volleys;
  if (!HeavyBattle(state, volleys, kProjectiles)) return;
  Graphics& g = session.graphics();
  for (int i = 0; i < 120; ++i) {  // images made at their drawn size, the background settled
    if (volleys.Stale()) volleys.Plan();
    volleys.TopUp(kProjectiles);
    Frame();
    g.DrawFrame();
  }
  std::vector<double> ms;
  ms.reserve(size_t(kFrames));
  long before = alloc_count::allocations();
  for (auto _ : state) {
    volleys.Keep(state);
    auto start = Clock::now();
    volleys.TopUp(kProjectiles);
    Frame();
    g.DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["allocs/frame"] =
      double(alloc_count::allocations() - before - volleys.planAllocations) /
      double(state.iterations());
  state.counters["enemies"] = EnemiesOnField();
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_BattleFrameDrawnSoftware1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->Repetitions(3);

void BM_BareBox2D(benchmark::State& state) {
  const int projectiles = static_cast<int>(state.range(0));
  BareWorld bare;
  {
    Session session(state, 1280, 720, kHeavyLevel, kHeavyMode);
    if (!session.ok() || !session.Load(state)) return;
    Volleys volleys;
    if (!HeavyBattle(state, volleys, projectiles)) return;
    volleys.TopUp(projectiles);  // all in the air as the copy is taken
    std::string error;
    if (!bare.CopyFrom(PhysicsSystem::Get().world(), volleys, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  Instrument(true, state, "bare");
  double contacts = 0;
  for (auto _ : state) {
    bare.Frame();
    contacts += bare.contacts();
  }
  Instrument(false, state, "bare");
  state.counters["contacts"] = contacts / double(state.iterations());
  state.counters["bodies"] = bare.bodies();
  state.counters["joints"] = bare.joints();
  state.counters["in_flight"] = double(bare.arrows());
  state.counters["enemy_projectiles"] = double(bare.curves());
}
BENCHMARK(BM_BareBox2D)
    ->Apply(Curve)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames)
    ->Repetitions(kRepetitions);

// ---- the heavy battle's fingerprint --------------------------------------------------------

// A hash of every contact delivered (its kind, sides, point, normal and speed) and of every
// body's place, angle and speeds after every frame, over the heavy battle (40 arrows) and then
// 10, 40, 100 and 300 arrows kept in the air in turn: a change meant to leave the physics as it
// was leaves it.
struct Fingerprint {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  long contacts = 0;
  void Mix(const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i)
      hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  }
  template <class T>
  void Mix(const T& v) {
    Mix(&v, sizeof v);
  }
} fingerprint;

void BM_Fingerprint(benchmark::State& state) {
  for (auto _ : state) {
    Session session(state, 1280, 720, kHeavyLevel, kHeavyMode);
    if (!session.ok() || !session.Load(state)) return;
    fingerprint = {};
    PhysicsSystem::Get().tap = [](const PhysicsSystem::Delivered& d) {
      ++fingerprint.contacts;
      fingerprint.Mix(d.enter);
      fingerprint.Mix(d.trigger);
      for (const Collider2D* c : {d.a, d.b})
        fingerprint.Mix(c->gameObject().name().data(), c->gameObject().name().size());
      fingerprint.Mix(d.point);
      fingerprint.Mix(d.normal);
      fingerprint.Mix(d.relative);
    };
    afterFrame = [] {
      for (b2Body* b = PhysicsSystem::Get().world().GetBodyList(); b; b = b->GetNext()) {
        fingerprint.Mix(b->GetPosition());
        fingerprint.Mix(b->GetAngle());
        fingerprint.Mix(b->GetLinearVelocity());
        fingerprint.Mix(b->GetAngularVelocity());
        fingerprint.Mix(b->IsAwake());
        fingerprint.Mix(b->IsEnabled());
        fingerprint.Mix(b->GetType());
      }
    };
    Volleys volleys;
    bool played = HeavyBattle(state, volleys, kProjectiles);
    for (int n : kCurve)
      for (int i = 0; played && i < 600; ++i) {
        if (volleys.Stale()) volleys.Plan();
        volleys.TopUp(n);
        Frame();
      }
    PhysicsSystem::Get().tap = nullptr;
    afterFrame = nullptr;
    if (!played) return;
    state.counters["contacts"] = double(fingerprint.contacts);
  }
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a whole battle won by scripted shots --------------------------------------------------

// Plays a battle as a player does: taps the tutorial's button, presses, drags and releases the
// pointer to aim at an enemy's head, waits for the arrow. Only the frames are timed (and drawn,
// when asked): the script's own aiming sums are not the game's.
class Script {
 public:
  explicit Script(Graphics* drawn) : drawn_(drawn) { times_.reserve(20000); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      auto start = Clock::now();
      World::Get().Step(kDt);
      if (drawn_) drawn_->DrawFrame();
      times_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  template <class F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  bool TapPopupButton(POP_UP popup) {
    if (!Showing(popup)) return false;
    GameObject* root =
        TheUiManager::Instance()->LIST_POP_UP[static_cast<size_t>(popup)].objPopup.get();
    for (auto* b : root->GetComponentsInChildren<Button>()) {
      auto rect = ui::ScreenRectOf(b->gameObject());
      if (!rect) continue;
      Input::PushPointerMove(rect->center());
      Input::PushPointerDown(rect->center());
      Frames(1);
      Input::PushPointerUp(rect->center());
      Frames(1);
      return true;
    }
    return false;
  }

  // Shoots at every enemy on the field until the level is won, or the limit of shots.
  void WinByAimedShots(int maxShots) {
    int shots = 0, waits = 0;
    while (shots < maxShots && waits < 100 && !Won()) {
      CharacterBase* target = nullptr;
      for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
        if (CharacterBase* e = ref.get(); e && e->gameObject().activeInHierarchy() && !e->isDie()) {
          target = e;
          break;
        }
      if (!target) {
        Frames(10);  // the next one is on its way
        ++waits;
        continue;
      }
      std::optional<Vec2> head = aim::HeadOf(*target);
      if (!head) break;
      ShootAt(*head);
      ++shots;
      FramesUntil([] { return TheLevel::Instance()->CheckArrowAlive(); }, 30);
      FramesUntil([] { return !TheLevel::Instance()->CheckArrowAlive(); }, 240);
      Frames(21);
    }
  }

  long frames() const { return static_cast<long>(times_.size()); }
  double seconds() const {
    double s = 0;
    for (double t : times_) s += t;
    return s;
  }
  // Frame times in milliseconds, sorted, from the given frame on.
  std::vector<double> SortedMs(size_t from) const {
    std::vector<double> ms;
    for (size_t i = from; i < times_.size(); ++i) ms.push_back(times_[i] * 1000.0);
    std::sort(ms.begin(), ms.end());
    return ms;
  }

 private:
  void Pointer(Vec2 world, int phase) {  // 0 press, 1 move, 2 release
    Vec2 screen = Camera::main()->WorldToScreenPoint(world);
    Input::PushPointerMove(screen);
    if (phase == 0) Input::PushPointerDown(screen);
    if (phase == 2) Input::PushPointerUp(screen);
    Frames(1);
  }
  // Press beside the archer, pull to where the finger sets the direction and the pull the
  // speed, correct the aim as the bow turns, release.
  void ShootAt(Vec2 target, float speed = 24.0f) {
    Character* archer = Character::Instance();
    if (!archer) return;
    const Vec2 at = archer->CURRENT_POS();
    const float pull = (speed - 5.0f) / 4.4f;
    auto launch = [&] {
      return archer->m_tranAttackPoint ? archer->m_tranAttackPoint->position() : at;
    };
    Vec2 dir = Vec2::FromAngleDeg(aim::AimAngle(launch(), target, speed));
    const Vec2 press = at + dir * 1.0f;
    auto finger = [&](Vec2 d) {
      Vec2 w = at - press;
      float b = Vec2::Dot(w, d);
      float t = -b + std::sqrt(std::fmax(0.0f, b * b - w.SqrLength() + pull * pull));
      return at + d * t;
    };
    Pointer(press, 0);
    Vec2 to = finger(dir);
    for (int i = 1; i <= 4; ++i) Pointer(press + (to - press) * (i / 4.0f), 1);
    for (int round = 0; round < 3; ++round) {
      Frames(2);
      dir = Vec2::FromAngleDeg(aim::AimAngle(launch(), target, speed));
      Pointer(finger(dir), 1);
    }
    Pointer(finger(dir), 2);
  }

  Graphics* drawn_;
  std::vector<double> times_;
};

// The first campaign level from the scene's opening to the victory popup: the tutorial, the
// walk-in, two archers shot in the head.
bool PlayScriptedBattle(benchmark::State& state, Script& script) {
  if (!script.FramesUntil([] { return Showing(POP_UP::tutorial); }, 60)) {
    state.SkipWithError("no tutorial");
    return false;
  }
  script.Frames(60);
  if (!script.TapPopupButton(POP_UP::tutorial)) {
    state.SkipWithError("the tutorial has no button");
    return false;
  }
  if (!script.FramesUntil(
          [] { return Character::Instance() && Character::Instance()->bIntroMovingCompleted; },
          300)) {
    state.SkipWithError("the archer never reached its stand");
    return false;
  }
  script.WinByAimedShots(12);
  if (!Won() || !script.FramesUntil([] { return Showing(POP_UP::victory); }, 600)) {
    state.SkipWithError("the scripted shots did not win the level");
    return false;
  }
  return true;
}

constexpr int kScriptedLevel = 1;

// A battle timed from the scene's opening to the victory popup. Cold (argument 0): the first
// battle of a fresh program, which also paints its level's background and makes the sounds it
// plays for the first time. Warm (1): the same battle opened again in that program.
bool TimedBattle(benchmark::State& state, Session& session, Script& script, double& load) {
  if (state.range(0) > 0) {  // the first battle, untimed
    Script first(nullptr);
    if (!session.Load(state) || !PlayScriptedBattle(state, first)) return false;
  }
  auto start = Clock::now();
  if (!session.Load(state)) return false;
  load = std::chrono::duration<double>(Clock::now() - start).count();
  return PlayScriptedBattle(state, script);
}

void BM_ScriptedBattleHeadless(benchmark::State& state) {
  for (auto _ : state) {
    Session session(state, 1280, 720, kScriptedLevel, GAME_MODE::campain);
    if (!session.ok()) return;
    Script script(nullptr);
    double load = 0;
    if (!TimedBattle(state, session, script, load)) return;
    double wall = load + script.seconds();
    double game = double(script.frames()) * kDt;
    state.SetIterationTime(wall);
    state.counters["game_s"] = game;
    state.counters["load_ms"] = load * 1000.0;
    state.counters["x_real_time"] = game / wall;
  }
}
BENCHMARK(BM_ScriptedBattleHeadless)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_ScriptedBattleDrawnSoftware1920x1080(benchmark::State& state) {
  for (auto _ : state) {
    Session session(state, 1920, 1080, kScriptedLevel, GAME_MODE::campain, true);
    if (!session.ok()) return;
    Script script(&session.graphics());
    double load = 0;
    if (!TimedBattle(state, session, script, load)) return;
    state.SetIterationTime(script.seconds());
    std::vector<double> ms = script.SortedMs(0), settled = script.SortedMs(60);
    state.counters["frames"] = double(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
    state.counters["p99_after_1s_ms"] = settled[settled.size() * 99 / 100];
    state.counters["worst_after_1s_ms"] = settled.back();
  }
}
BENCHMARK(BM_ScriptedBattleDrawnSoftware1920x1080)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  ProgramState::Reset();
  std::filesystem::remove_all(DataDir());
  // The numbers, medians of the runs, on lines of their own after the table.
  auto counter = [&](const std::string& bench, const char* name) {
    return Median(reporter.counters[bench][name]);
  };
  bool curve = false;
  for (int n : kCurve) {
    std::string arg = "projectiles:" + std::to_string(n);
    const auto& ours = reporter.times["BM_BattleFrame/" + arg];
    const auto& bare = reporter.times["BM_BareBox2D/" + arg];
    if (ours.empty() || bare.empty()) continue;
    if (!curve)
      std::printf(
          "\nbattle frame, 8 enemies fighting back, against bare Box2D (medians of %zu and %zu "
          "runs)\n"
          "  projectiles  in flight  enemies'   ours us   bare us   ratio\n",
          ours.size(), bare.size());
    curve = true;
    std::printf("  %11d  %9.1f  %8.1f  %8.1f  %8.1f  %6.3f\n", n,
                counter("BM_BattleFrame/" + arg, "in_flight"),
                counter("BM_BattleFrame/" + arg, "enemy_projectiles"), Median(ours), Median(bare),
                Median(ours) / Median(bare));
  }
  if (fingerprint.contacts > 0)
    std::printf("fingerprint of the heavy battle's contacts and bodies: %016llx (%ld contacts)\n",
                static_cast<unsigned long long>(fingerprint.hash), fingerprint.contacts);
  for (int n : kCurve) {
    std::string name = "BM_BattleFrame/projectiles:" + std::to_string(n);
    if (!reporter.counters[name].empty())
      std::printf("allocations per steady battle frame, headless, %d projectiles: %.2f\n", n,
                  counter(name, "allocs/frame"));
  }
  if (!reporter.counters["BM_BattleFrameDrawnSoftware1920x1080/"].empty())
    std::printf(
        "steady battle frame drawn at 1920x1080: %.4f allocations a frame, median %.2f ms, "
        "worst %.2f ms\n",
        counter("BM_BattleFrameDrawnSoftware1920x1080/", "allocs/frame"),
        counter("BM_BattleFrameDrawnSoftware1920x1080/", "median_ms"),
        counter("BM_BattleFrameDrawnSoftware1920x1080/", "worst_ms"));
  for (const char* warm : {"warm:0", "warm:1"}) {
    std::string headless = std::string("BM_ScriptedBattleHeadless/") + warm;
    std::string drawn = std::string("BM_ScriptedBattleDrawnSoftware1920x1080/") + warm;
    const char* which = warm[5] == '0' ? "first battle of the program" : "a later battle";
    if (!reporter.counters[headless].empty())
      std::printf("scripted battle headless (%s): %.0fx real time\n", which,
                  counter(headless.c_str(), "x_real_time"));
    if (!reporter.counters[drawn].empty())
      std::printf(
          "scripted battle drawn at 1920x1080 (%s): median %.2f ms, after its first second "
          "p99 %.2f ms and worst %.2f ms, worst of all %.2f ms\n",
          which, counter(drawn.c_str(), "median_ms"), counter(drawn.c_str(), "p99_after_1s_ms"),
          counter(drawn.c_str(), "worst_after_1s_ms"), counter(drawn.c_str(), "worst_ms"));
  }
  return 0;
}
