// The bot's arc: the angle it works out carries an arrow, stepped as physics steps it, through
// the point; and a moving target is met where the lead says.
#include "bot/ballistics.h"

#include <gtest/gtest.h>

#include <cmath>

using bot::ArcPoint;
using bot::LowArc;
using engine::Vec2;

namespace {
constexpr float kStep = 1.0f / 60.0f;

// The flight as Box2D steps it: the speed takes the fall first, then the place moves.
Vec2 Stepped(Vec2 from, float angle, float speed, int steps) {
  Vec2 p = from, v = Vec2::FromAngleDeg(angle) * speed;
  for (int i = 0; i < steps; ++i) {
    v.y -= bot::kArrowGravity * kStep;
    p = p + v * kStep;
  }
  return p;
}
}  // namespace

TEST(BallisticsTest, ArcPointIsWherePhysicsStepsTheArrow) {
  const Vec2 from{-6.0f, -3.0f};
  for (int steps : {1, 10, 30, 45}) {
    Vec2 want = Stepped(from, 31.0f, 33.0f, steps);
    Vec2 got = ArcPoint(from, 31.0f, 33.0f, steps * kStep, kStep);
    EXPECT_NEAR(got.x, want.x, 1e-3f) << steps;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << steps;
  }
}

TEST(BallisticsTest, TheLowArcPassesThroughThePoint) {
  const Vec2 from{-6.2f, -2.9f};
  struct Case {
    Vec2 to;
    float speed;
  };
  for (const Case& c : {Case{{1.0f, -1.3f}, 34.0f}, Case{{8.0f, 3.0f}, 34.0f},
                        Case{{-3.5f, -3.2f}, 20.0f}, Case{{0.5f, 4.2f}, 30.0f}}) {
    bot::Arc arc = LowArc(from, c.to, c.speed, kStep);
    ASSERT_TRUE(arc.reaches) << c.to.x << "," << c.to.y;
    Vec2 at = ArcPoint(from, arc.angle, c.speed, arc.flightTime, kStep);
    EXPECT_LT((at - c.to).Length(), 0.01f) << c.to.x << "," << c.to.y;
    // The low one of the two arcs: under 45 degrees when the point is level or below.
    if (c.to.y <= from.y) {
      EXPECT_LT(arc.angle, 45.0f);
    }
    // Without the steps' extra fall the arrow would pass under the point.
    Vec2 smooth = ArcPoint(from, arc.angle, c.speed, arc.flightTime, 0.0f);
    EXPECT_GT(smooth.y, at.y);
  }
}

TEST(BallisticsTest, APointOutOfReachIsSaidSo) {
  bot::Arc arc = LowArc({0, 0}, {40.0f, 0.0f}, 10.0f, kStep);
  EXPECT_FALSE(arc.reaches);
  EXPECT_FLOAT_EQ(arc.angle, 45.0f);
}

TEST(BallisticsTest, TheLeadMeetsAMovingTarget) {
  const Vec2 from{-6.0f, -3.0f}, at{4.0f, -1.0f}, velocity{-2.0f, 0.5f};
  const float delay = 0.2f, speed = 32.0f;
  bot::Lead lead = bot::LeadTarget(from, at, velocity, speed, delay, kStep);
  ASSERT_TRUE(lead.arc.reaches);
  // The target, moving on for the delay and the flight, is where the arrow arrives.
  Vec2 target = at + velocity * (delay + lead.arc.flightTime);
  Vec2 arrow = ArcPoint(from, lead.arc.angle, speed, lead.arc.flightTime, kStep);
  EXPECT_LT((arrow - target).Length(), 0.02f);
  EXPECT_LT((lead.point - target).Length(), 0.02f);
  // A target standing still needs none.
  bot::Lead still = bot::LeadTarget(from, at, {}, speed, delay, kStep);
  EXPECT_LT((still.point - at).Length(), 1e-4f);
}

TEST(BallisticsTest, TheHighArcComesDownOnThePointFromAbove) {
  const Vec2 from{-6.2f, -2.9f}, to{-4.0f, 2.9f};  // high up and close: over its own ground
  bot::Arc low = LowArc(from, to, 30.0f, kStep);
  bot::Arc high = LowArc(from, to, 30.0f, kStep, true);
  ASSERT_TRUE(high.reaches);
  EXPECT_GT(high.angle, low.angle);
  EXPECT_GT(high.flightTime, low.flightTime);
  EXPECT_LT((ArcPoint(from, high.angle, 30.0f, high.flightTime, kStep) - to).Length(), 0.01f);
  // Falling when it arrives.
  const float vy =
      30.0f * std::sin(high.angle * 0.01745329f) - bot::kArrowGravity * high.flightTime;
  EXPECT_LT(vy, 0.0f);
}
