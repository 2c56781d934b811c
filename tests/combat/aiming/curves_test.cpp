// The two curves of combat: the ballistic arc behind the aiming dots and the raised quadratic
// curve enemy projectiles fly along.
#include <gtest/gtest.h>

#include "combat/aiming/bezier.h"
#include "combat/aiming/trajectory_path.h"

using engine::Vec2;

namespace {
void ExpectNear(Vec2 got, Vec2 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}
}  // namespace

TEST(BezierTest, StartsAtFromEndsAtToAndPeaksHalfTheRaiseOverTheMidpoint) {
  Bezier b;
  Vec2 from{4, -2}, to{-6, -3};
  ExpectNear(b.GetBezier(from, to, 3.0f, 0.0f), from);
  ExpectNear(b.GetBezier(from, to, 3.0f, 1.0f), to);
  ExpectNear(b.GetBezier(from, to, 3.0f, 0.5f), Vec2{-1.0f, -2.5f + 1.5f});
  // It keeps what it computed: the control point, 1 - t and the point.
  ExpectNear(b.vTemp, Vec2{-1.0f, -2.5f + 3.0f});
  EXPECT_NEAR(b._detal, 0.5f, 1e-6f);
  ExpectNear(b.vBezier, Vec2{-1.0f, -1.0f});
}

TEST(BezierTest, GoesOnAlongTheSameParabolaPastItsTarget) {
  Bezier b;
  Vec2 from{4, 0}, to{-4, 0};
  Vec2 past = b.GetBezier(from, to, 2.0f, 1.25f);
  EXPECT_LT(past.x, to.x);
  EXPECT_LT(past.y, to.y);  // falling beyond the target
  // B(t) = u^2 from + 2ut c + t^2 to with c = (0, 2), u = -0.25.
  ExpectNear(past, Vec2{0.0625f * 4 + 1.5625f * -4, 2 * -0.25f * 1.25f * 2});
}

TEST(TrajectoryPathTest, FollowsTheLaunchAndFallsAtThirtyPointFour) {
  TrajectoryPath path;
  EXPECT_FLOAT_EQ(path._g, 29.4f);
  Vec2 from{-6, -3};
  // Level shot: x grows with speed, y falls by g t^2 / 2.
  ExpectNear(path.GetTrajectoryPos(from, 0.0f, 20.0f, 0.5f),
             Vec2{4.0f, -3.0f - 0.5f * 29.4f * 0.25f});
  // Straight up for 0.1 s.
  ExpectNear(path.GetTrajectoryPos(from, 90.0f, 10.0f, 0.1f), Vec2{-6.0f, -3.0f + 1.0f - 0.147f});
  // 45 degrees below the level.
  Vec2 p = path.GetTrajectoryPos({0, 0}, -45.0f, 10.0f, 0.2f);
  ExpectNear(p, Vec2{10 * 0.70710677f * 0.2f, -10 * 0.70710677f * 0.2f - 0.5f * 29.4f * 0.04f});
  ExpectNear(path._POS, p);
}
