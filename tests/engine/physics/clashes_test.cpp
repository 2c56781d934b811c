// Two arrows flying at each other must meet, whatever moment inside a physics step their
// paths cross: the player's arrow (a dynamic bullet) against an enemy arrow in curve flight (a
// kinematic trigger moved through its transform each frame) or in physics flight (a dynamic
// bullet too).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kPlayerSpeed = 36.0f;
constexpr float kEnemySpeed = 15.0f;
constexpr int kPhases = 20;

// Flies its object along a straight line through its transform, as curve flight does. The
// place set in a frame's Update is reached by the next frame's physics steps, so it writes the
// place of one frame ahead: the body is at from + velocity * t at physics time t.
struct Glide : engine::Component {
  Vec2 from, velocity;
  void Update() override {
    float t = engine::Time::time() + engine::Time::deltaTime();
    transform().position(from + velocity * t);
  }
};

// Counts the meetings with one other object, trigger or solid.
struct Meetings : engine::Component {
  const GameObject* other = nullptr;
  int count = 0;
  void OnTriggerEnter2D(engine::Collider2D& c) override { count += &c.gameObject() == other; }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { count += c.gameObject == other; }
};

struct ClashCase {
  const char* name;
  bool enemyOnCurve;  // kinematic trigger moved by its transform; else a dynamic bullet
  float fps;
  float playerAngle, enemyAngle;  // directions of flight, degrees
  // Where the player's arrow passes through the enemy's, in the enemy arrow's own frame: x
  // across its shaft, y along it from the centre (its half length is 0.25).
  Vec2 struckAt;
  bool meet = true;  // false: the paths pass clear of each other
  friend void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }
};
}  // namespace

class ArrowClashTest : public PhysicsTest, public ::testing::WithParamInterface<ClashCase> {
 protected:
  // Sends both arrows so that the player's arrow's centre passes the struck point of the
  // enemy's at the same moment, that moment placed at a given fraction of a frame. Answers
  // whether they met.
  bool Clash(const ClashCase& c, float phase) {
    world().Clear();
    engine::Physics2D::gravity({0, 0});  // straight paths: the meeting point is exact
    const float frame = 1.0f / c.fps;
    const float meet = 0.25f + phase * frame;
    const Vec2 point{1, 0.5f};
    Vec2 u = Vec2::FromAngleDeg(c.playerAngle) * kPlayerSpeed;
    Vec2 w = Vec2::FromAngleDeg(c.enemyAngle) * kEnemySpeed;
    // The enemy arrow's centre is off the meeting point by the place it is struck at.
    Vec2 struck = Vec2::FromAngleDeg(c.enemyAngle - 90) * c.struckAt.x +
                  Vec2::FromAngleDeg(c.enemyAngle) * c.struckAt.y;
    Vec2 centre = point - struck;

    GameObject* player = world().CreateObject("player arrow");
    player->transform().position(point - u * meet);
    player->transform().rotation(c.playerAngle - 90);
    auto* rb = player->AddComponent<engine::Rigidbody2D>();
    rb->bullet(true);
    rb->velocity(u);
    player->AddComponent<engine::BoxCollider2D>()->size({0.05f, 0.4f});

    GameObject* enemy = world().CreateObject("enemy arrow");
    enemy->transform().position(centre - w * meet);
    enemy->transform().rotation(c.enemyAngle - 90);
    auto* erb = enemy->AddComponent<engine::Rigidbody2D>();
    auto* ebox = enemy->AddComponent<engine::BoxCollider2D>();
    ebox->size({0.06f, 0.5f});
    if (c.enemyOnCurve) {
      erb->bodyType(BodyType::Kinematic);
      ebox->isTrigger(true);
      auto* glide = enemy->AddComponent<Glide>();
      glide->from = centre - w * meet;
      glide->velocity = w;
    } else {
      erb->bullet(true);
      erb->velocity(w);
    }
    auto* seen = player->AddComponent<Meetings>();
    seen->other = enemy;
    auto* seenBack = enemy->AddComponent<Meetings>();
    seenBack->other = player;
    for (float t = 0; t < meet + 0.2f; t += frame) Frames(1, frame);
    EXPECT_EQ(seen->count, seenBack->count) << "both sides hear the same meetings";
    return seen->count > 0;
  }
};

TEST_P(ArrowClashTest, ArrowsThatCrossInsideAStepMeetAtEveryPhase) {
  const ClashCase& c = GetParam();
  int met = 0;
  std::ostringstream missed;
  for (int k = 0; k < kPhases; ++k) {
    float phase = static_cast<float>(k) / kPhases;
    if (Clash(c, phase))
      ++met;
    else if (c.meet)
      missed << " " << phase;
  }
  EXPECT_EQ(met, c.meet ? kPhases : 0)
      << "met " << met << " of " << kPhases << "; missed at frame phases" << missed.str();
}

INSTANTIATE_TEST_SUITE_P(
    Flights, ArrowClashTest,
    // Head on: the player's arrow rising, the enemy's falling towards it, grazing its side.
    // Crossing: the enemy's arrow dropping steeply, struck near its tail or its tip.
    ::testing::Values(ClashCase{"CurveHeadOn60", true, 60, 10, 200, {0.04f, 0}},
                      ClashCase{"CurveHeadOn30", true, 30, 10, 200, {0.04f, 0}},
                      ClashCase{"CurveCrossingTail60", true, 60, 10, 250, {0, -0.22f}},
                      ClashCase{"CurveCrossingTail30", true, 30, 10, 250, {0, -0.22f}},
                      ClashCase{"CurveCrossingTip60", true, 60, 10, 250, {0, 0.22f}},
                      ClashCase{"CurveCrossingTip30", true, 30, 10, 250, {0, 0.22f}},
                      ClashCase{"PhysicsHeadOn60", false, 60, 10, 200, {0.04f, 0}},
                      ClashCase{"PhysicsHeadOn30", false, 30, 10, 200, {0.04f, 0}},
                      ClashCase{"PhysicsCrossingTail60", false, 60, 10, 250, {0, -0.22f}},
                      ClashCase{"PhysicsCrossingTail30", false, 30, 10, 250, {0, -0.22f}},
                      ClashCase{"CurvePassingBeside60", true, 60, 10, 200, {0.15f, 0}, false},
                      ClashCase{"CurvePassingBeside30", true, 30, 10, 200, {0.15f, 0}, false},
                      ClashCase{"CurvePassingBehind60", true, 60, 10, 250, {0, -0.5f}, false},
                      ClashCase{"CurvePassingBehind30", true, 30, 10, 250, {0, -0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });
