// The physics wrapper against a bare Box2D world stepping the same bodies: 60 bodies (40
// crates falling and piling on the ground, 20 kinematic trigger parts moved along curves as
// animated body parts are) and 40 arrows (bullets, gravity scale 3) shot again whenever they
// leave the field. One iteration is one 1/60 s frame. The two run in turns, several times
// each, and the program ends by printing the ratio of their medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

#include "alloc_count.h"  // every heap allocation, to see that a steady frame makes none
#include "medians.h"

namespace {
constexpr int kCrates = 40;
constexpr int kParts = 20;
constexpr int kArrows = 40;
constexpr float kDt = 1.0f / 60.0f;
constexpr long kWarmUp = 120;
constexpr int kRepetitions = 9;
// Both sides spin down alike: the wrapper's default, set explicitly on both.
constexpr float kAngularDamping = 0.05f;

engine::Vec2 CratePos(int i) { return {-8.0f + (i % 10) * 1.6f, 1.0f + (i / 10) * 1.2f}; }
engine::Vec2 PartPos(int i, long frame) {
  float t = frame * kDt + i;
  return {4.0f + (i % 5) * 1.2f + 0.3f * std::sin(t * 2.0f),
          -3.0f + (i / 5) * 1.0f + 0.2f * std::cos(t * 3.0f)};
}
float PartAngle(int i, long frame) { return 15.0f * std::sin(frame * kDt * 4.0f + i); }
engine::Vec2 ArrowStart(int i) { return {-11.0f + (i % 8) * 0.7f, -3.5f + (i / 8) * 0.9f}; }
engine::Vec2 ArrowShot(int i) { return {12.0f + (i % 7) * 1.5f, 6.0f + (i % 5) * 1.2f}; }
// Out of the field, or lying still: shot again.
bool Gone(engine::Vec2 p, engine::Vec2 v) {
  return p.x > 12.0f || p.x < -12.0f || p.y < -7.3f || v.SqrLength() < 1.0f;
}

void BM_BareBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.8f));
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  b2PolygonShape gs;
  gs.SetAsBox(12.0f, 0.5f, b2Vec2(0.0f, -5.0f), 0.0f);
  b2FixtureDef gfd;
  gfd.shape = &gs;
  gfd.friction = 0.4f;
  ground->CreateFixture(&gfd);

  auto fixture = [](b2Body* b, const b2Shape& s, bool sensor) {
    b->SetAngularDamping(kAngularDamping);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    b->CreateFixture(&fd);
    b2MassData md;
    b->GetMassData(&md);
    md.I *= 1.0f / md.mass;
    md.mass = 1.0f;
    b->SetMassData(&md);
  };
  for (int i = 0; i < kCrates; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(CratePos(i).x, CratePos(i).y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(0.4f, 0.4f);
    fixture(b, s, false);
  }
  std::vector<b2Body*> parts;
  for (int i = 0; i < kParts; ++i) {
    b2BodyDef d;
    d.type = b2_kinematicBody;
    d.position.Set(PartPos(i, 0).x, PartPos(i, 0).y);
    parts.push_back(world.CreateBody(&d));
    b2CircleShape s;
    s.m_radius = 0.3f;
    fixture(parts.back(), s, true);
  }
  std::vector<b2Body*> arrows;
  for (int i = 0; i < kArrows; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.bullet = true;
    d.gravityScale = 3.0f;
    d.position.Set(ArrowStart(i).x, ArrowStart(i).y);
    d.linearVelocity.Set(ArrowShot(i).x, ArrowShot(i).y);
    arrows.push_back(world.CreateBody(&d));
    b2PolygonShape s;
    s.SetAsBox(0.025f, 0.3f);
    fixture(arrows.back(), s, false);
  }
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kParts; ++i) {
      engine::Vec2 p = PartPos(i, frame);
      b2Vec2 c = parts[i]->GetPosition();
      parts[i]->SetLinearVelocity(b2Vec2((p.x - c.x) / kDt, (p.y - c.y) / kDt));
      parts[i]->SetAngularVelocity((PartAngle(i, frame) * engine::kDeg2Rad - parts[i]->GetAngle()) /
                                   kDt);
    }
    world.Step(kDt, 8, 3);
    for (int i = 0; i < kArrows; ++i) {
      b2Vec2 p = arrows[i]->GetPosition(), v = arrows[i]->GetLinearVelocity();
      if (!Gone({p.x, p.y}, {v.x, v.y})) continue;
      arrows[i]->SetTransform(b2Vec2(ArrowStart(i).x, ArrowStart(i).y), 0.0f);
      arrows[i]->SetLinearVelocity(b2Vec2(ArrowShot(i).x, ArrowShot(i).y));
      arrows[i]->SetAwake(true);
    }
  }
}
BENCHMARK(BM_BareBox2D)->Iterations(1200)->Repetitions(kRepetitions);

void BM_Wrapper(benchmark::State& state) {
  engine::World& world = engine::World::Get();
  world.Clear();
  engine::Physics2D::gravity({0.0f, -9.8f});
  engine::GameObject* ground = world.CreateObject("ground");
  ground->transform().position({0.0f, -5.0f});
  ground->AddComponent<engine::BoxCollider2D>()->size({24.0f, 1.0f});
  for (int i = 0; i < kCrates; ++i) {
    engine::GameObject* o = world.CreateObject("crate");
    o->transform().position(CratePos(i));
    o->AddComponent<engine::Rigidbody2D>()->angularDrag(kAngularDamping);
    o->AddComponent<engine::BoxCollider2D>()->size({0.8f, 0.8f});
  }
  std::vector<engine::Transform*> parts;
  for (int i = 0; i < kParts; ++i) {
    engine::GameObject* o = world.CreateObject("part");
    o->transform().position(PartPos(i, 0));
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->bodyType(engine::BodyType::Kinematic);
    rb->angularDrag(kAngularDamping);
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->radius(0.3f);
    c->isTrigger(true);
    parts.push_back(&o->transform());
  }
  std::vector<engine::Rigidbody2D*> arrows;
  for (int i = 0; i < kArrows; ++i) {
    engine::GameObject* o = world.CreateObject("arrow");
    o->transform().position(ArrowStart(i));
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->bullet(true);
    rb->gravityScale(3.0f);
    rb->angularDrag(kAngularDamping);
    rb->velocity(ArrowShot(i));
    o->AddComponent<engine::BoxCollider2D>()->size({0.05f, 0.6f});
    arrows.push_back(rb);
  }
  long frame = 0;
  long before = 0;
  for (auto _ : state) {
    if (++frame == kWarmUp) before = alloc_count::allocations();
    for (int i = 0; i < kParts; ++i) {
      parts[i]->position(PartPos(i, frame));
      parts[i]->rotation(PartAngle(i, frame));
    }
    world.Step(kDt);
    for (int i = 0; i < kArrows; ++i) {
      engine::Transform& t = arrows[i]->transform();
      if (!Gone(t.position(), arrows[i]->velocity())) continue;
      t.position(ArrowStart(i));
      t.rotation(0.0f);
      arrows[i]->velocity(ArrowShot(i));
    }
  }
  // Buffers grow during the first frames, then are reused.
  state.counters["allocs_per_frame"] = static_cast<double>(alloc_count::allocations() - before) /
                                       static_cast<double>(frame - kWarmUp);
  world.Clear();
}
BENCHMARK(BM_Wrapper)->Iterations(1200)->Repetitions(kRepetitions);
// Explosion chains: every fireball asks what lies within 1.5 units of it, into one buffer that
// is reused, so a steady battle allocates nothing for it.
void BM_OverlapCircle(benchmark::State& state) {
  engine::World& world = engine::World::Get();
  world.Clear();
  std::vector<engine::Vec2> fireballs;
  for (int i = 0; i < kCrates; ++i) {
    engine::GameObject* o = world.CreateObject("fireball");
    o->transform().position(CratePos(i));
    o->AddComponent<engine::Rigidbody2D>()->bodyType(engine::BodyType::Kinematic);
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->radius(0.3f);
    c->isTrigger(true);
    fireballs.push_back(CratePos(i));
  }
  world.Step(kDt);
  std::vector<engine::Collider2D*> found;
  long queries = 0, before = 0, seen = 0;
  for (auto _ : state) {
    if (queries == 8) before = alloc_count::allocations();
    for (int i = 0; i < 8; ++i, ++queries)
      seen += engine::Physics2D::OverlapCircleAll(fireballs[i * 5], 1.5f, found);
  }
  benchmark::DoNotOptimize(seen);
  state.counters["allocs_per_query"] =
      static_cast<double>(alloc_count::allocations() - before) / static_cast<double>(queries - 8);
  world.Clear();
}
BENCHMARK(BM_OverlapCircle);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  const auto& bare = reporter.times["BM_BareBox2D"];
  const auto& ours = reporter.times["BM_Wrapper"];
  if (bare.empty() || ours.empty()) return 0;  // filtered out
  // On a line of its own, after whatever colour codes the table ended with.
  std::printf("\nphysics ratio (wrapper / bare Box2D, medians of %zu and %zu runs): %.3f\n",
              ours.size(), bare.size(), Median(ours) / Median(bare));
  return 0;
}
