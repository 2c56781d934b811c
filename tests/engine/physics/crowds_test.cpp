// A crowded field, as a heavy battle has it: many colliders of every kind close together, one
// wide along the ground and one trigger over the whole field. Whatever their order in the
// world, every overlap a trigger has with a kinematic or static collider is reported once as it
// begins and once as it ends, and every fast mover meets each thin trigger on its way once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

namespace {
// The same numbers on every machine.
class Draws {
 public:
  explicit Draws(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float In(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_;
};

enum class Kind { KinematicTrigger, KinematicSolid, StaticTrigger, StaticSolid };

struct Piece {
  std::string name;
  Kind kind;
  Vec2 center, size;
  bool kinematic() const { return kind == Kind::KinematicTrigger || kind == Kind::KinematicSolid; }
  bool trigger() const { return kind == Kind::KinematicTrigger || kind == Kind::StaticTrigger; }
};

// Overlap along one axis: positive when they overlap by that much, negative when apart.
float Overlap(float ca, float sa, float cb, float sb) {
  return std::min(ca + sa / 2, cb + sb / 2) - std::max(ca - sa / 2, cb - sb / 2);
}
bool Overlapping(const Piece& a, const Piece& b) {
  return Overlap(a.center.x, a.size.x, b.center.x, b.size.x) > 0 &&
         Overlap(a.center.y, a.size.y, b.center.y, b.size.y) > 0;
}
// Well inside each other or well apart: by far more than the shapes' skins.
bool ClearOfTouching(const Piece& a, const Piece& b) {
  constexpr float kMargin = 0.06f;
  float x = Overlap(a.center.x, a.size.x, b.center.x, b.size.x);
  float y = Overlap(a.center.y, a.size.y, b.center.y, b.size.y);
  return x < -kMargin || y < -kMargin || (x > kMargin && y > kMargin);
}

// The trigger lines each side of an overlap hears, when it is one the physics reports: a
// trigger takes part, and not both stand on static colliders.
void Expect(const Piece& a, const Piece& b, const char* what, std::vector<std::string>& out) {
  if (!(a.trigger() || b.trigger()) || !(a.kinematic() || b.kinematic())) return;
  out.push_back(a.name + ":" + what + ":" + b.name);
  out.push_back(b.name + ":" + what + ":" + a.name);
}

struct CrowdCase {
  const char* name;
  uint32_t seed;
  int count;
  bool ground;     // a static solid along the whole field
  bool fieldWide;  // a static trigger over the whole field
  friend void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }
};
}  // namespace

class CrowdOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<CrowdCase> {
 protected:
  // Places a piece where it is clear of touching every piece placed so far.
  Vec2 ClearPlace(Draws& d, const Piece& p, const std::vector<Piece>& placed) {
    for (;;) {
      Piece at = p;
      at.center = {d.In(-10, 10), d.In(-5, 5)};
      bool clear = true;
      for (const Piece& q : placed) clear &= q.name == p.name || ClearOfTouching(at, q);
      if (clear) return at.center;
    }
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_P(CrowdOverlapTest, EveryOverlapBeginsAndEndsOnce) {
  const CrowdCase& c = GetParam();
  engine::Physics2D::gravity({0, 0});
  Draws d(c.seed);
  std::vector<Piece> pieces;
  if (c.ground) pieces.push_back({"ground", Kind::StaticSolid, {0, -5.5f}, {48, 1.5f}});
  if (c.fieldWide) pieces.push_back({"field", Kind::StaticTrigger, {0.37f, 0.21f}, {26, 14}});
  const Kind kinds[] = {Kind::KinematicTrigger, Kind::KinematicSolid, Kind::StaticTrigger,
                        Kind::StaticSolid, Kind::KinematicTrigger};
  for (int i = 0; i < c.count; ++i) {
    Piece p{"p" + std::to_string(i), kinds[i % 5], {}, {d.In(0.15f, 2.5f), d.In(0.15f, 2.0f)}};
    p.center = ClearPlace(d, p, pieces);
    pieces.push_back(p);
  }
  std::vector<GameObject*> objects;
  for (const Piece& p : pieces) {
    GameObject* o = Box(p.name, p.center, p.size, p.kinematic(), BodyType::Kinematic, p.trigger());
    Log(o, p.name);
    objects.push_back(o);
  }
  Frames(1);
  std::vector<std::string> expected;
  for (size_t a = 0; a < pieces.size(); ++a)
    for (size_t b = a + 1; b < pieces.size(); ++b)
      if (Overlapping(pieces[a], pieces[b]))
        Expect(pieces[a], pieces[b], "trigger-enter", expected);
  ASSERT_FALSE(expected.empty()) << "a crowd with no overlap shows nothing";
  EXPECT_EQ(Sorted(j), Sorted(expected)) << c.name << ": as the crowd comes in";

  // The kinematic ones jump elsewhere (nothing swept on the way): the overlaps they leave end,
  // the ones they come into begin, the ones they keep go on unheard.
  std::vector<Piece> before = pieces;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].kinematic()) continue;
    pieces[i].center = ClearPlace(d, pieces[i], pieces);
    engine::Physics2D::Teleport(objects[i]->transform(), pieces[i].center);
  }
  j.clear();
  Frames(1);
  expected.clear();
  for (size_t a = 0; a < pieces.size(); ++a)
    for (size_t b = a + 1; b < pieces.size(); ++b) {
      bool was = Overlapping(before[a], before[b]), is = Overlapping(pieces[a], pieces[b]);
      if (was && !is) Expect(pieces[a], pieces[b], "trigger-exit", expected);
      if (is && !was) Expect(pieces[a], pieces[b], "trigger-enter", expected);
    }
  EXPECT_EQ(Sorted(j), Sorted(expected)) << c.name << ": after the jumps";
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdOverlapTest,
                         ::testing::Values(CrowdCase{"Small", 1, 12, false, false},
                                           CrowdCase{"Dense", 2, 60, false, false},
                                           CrowdCase{"DenseOnTheGround", 3, 60, true, false},
                                           CrowdCase{"DenseUnderAFieldWideTrigger", 4, 60, false,
                                                     true},
                                           CrowdCase{"Heavy", 5, 120, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Jumps its object along +x or +y by a long way each frame, through its transform: a journey
// physics sweeps.
struct Dash : engine::Component {
  Vec2 step;
  void Update() override { transform().Translate(step); }
};
}  // namespace

using CrowdMoverTest = PhysicsTest;

TEST_F(CrowdMoverTest, FastMoversMeetEveryThinTriggerOnTheirWayOnce) {
  engine::Physics2D::gravity({0, 0});
  // Thin upright triggers across the field, kinematic and static by turns; two long flat ones
  // above and below, wider than anything that crosses them.
  std::vector<GameObject*> slabs;
  for (int i = 0; i < 17; ++i)
    slabs.push_back(Box("slab" + std::to_string(i), {-8.0f + static_cast<float>(i), 0},
                        {0.04f, 1.0f}, i % 2 == 0, BodyType::Kinematic, true));
  GameObject* high = Box("high", {0, 3}, {18, 0.04f}, false, BodyType::Kinematic, true);
  GameObject* low = Box("low", {0, -3}, {18, 0.04f}, true, BodyType::Kinematic, true);
  // Clutter below that nothing crosses: solid and trigger parts in a heap, as fighters stand.
  Draws d(7);
  for (int i = 0; i < 60; ++i)
    Box("heap" + std::to_string(i), {d.In(-10, 10), d.In(-9.5f, -6.5f)},
        {d.In(0.2f, 1.5f), d.In(0.2f, 1)}, i % 3 != 0, BodyType::Kinematic, i % 2 == 0);
  for (GameObject* o : slabs) Log(o, o->name());
  Log(high, "high");
  Log(low, "low");

  GameObject* dart = Box("dart", {-9.5f, 0.1f}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  GameObject* bolt = Box("bolt", {0.5f, -4.5f}, {0.05f, 0.4f}, true, BodyType::Dynamic);
  Body(bolt)->bullet(true);
  GameObject* riser = Box("riser", {-0.5f, -5.5f}, {0.05f, 0.3f}, true, BodyType::Kinematic, true);
  GameObject* east = Box("east", {-5, 5}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  GameObject* west = Box("west", {5, 5}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  for (GameObject* o : {dart, bolt, riser, east, west}) Log(o, o->name());
  Frames(1);  // all in place
  j.clear();
  // Along the row of slabs in one frame, far beyond a step's reach.
  dart->AddComponent<Dash>()->step = {19, 0};
  // Up through the flat ones, between two slabs: a bullet and a kinematic trigger.
  Body(bolt)->velocity({0, 110});
  riser->AddComponent<Dash>()->step = {0, 9};
  // Two kinematic triggers that pass through each other between two steps.
  east->AddComponent<Dash>()->step = {10, 0};
  west->AddComponent<Dash>()->step = {-10, 0};
  Frames(6);
  auto count = [&](const std::string& line) { return Count(line); };
  for (GameObject* s : slabs) {
    EXPECT_EQ(count(s->name() + ":trigger-enter:dart"), 1u) << s->name();
    EXPECT_EQ(count(s->name() + ":trigger-exit:dart"), 1u) << s->name();
    EXPECT_EQ(count("dart:trigger-enter:" + s->name()), 1u) << s->name();
  }
  for (const char* flat : {"high", "low"})
    for (const char* mover : {"bolt", "riser"}) {
      EXPECT_EQ(count(std::string(flat) + ":trigger-enter:" + mover), 1u) << flat << " " << mover;
      EXPECT_EQ(count(std::string(flat) + ":trigger-exit:" + mover), 1u) << flat << " " << mover;
    }
  EXPECT_EQ(count("east:trigger-enter:west"), 1u);
  EXPECT_EQ(count("west:trigger-exit:east"), 1u);
  // Nobody met the heap, and the movers met nothing off their ways.
  size_t lines = 0;
  for (const std::string& line : j) lines += line.find("heap") == std::string::npos;
  EXPECT_EQ(lines, j.size());
  EXPECT_EQ(j.size(), 17u * 4 + 4u * 4 + 4u) << ::testing::PrintToString(j);
}
