#include "combat/fighters/field_room.h"

#include <algorithm>

#include "engine/core/random.h"
#include "flow/game_math.h"

namespace field_room {
namespace {
constexpr Vec2 kStand = GameMath::MAIN_CHARACTER_POS;
constexpr float kGroundY = kStand.y - 0.64f;  // under the player's soles
constexpr float kEdge = 0.3f;                 // kept from the picture's sides
// The player with room about it, and where soldiers stop, 2 to 3 units in front of it.
constexpr Area kPlayer{{kStand.x - 1.6f, kStand.y - 1.64f}, {kStand.x + 2.4f, kStand.y + 2.6f}};
constexpr Area kSoldiersStop{{kStand.x + 1.4f, kStand.y - 0.64f},
                             {kStand.x + 3.8f, kStand.y + 1.6f}};
}  // namespace

Vec2 AnyRaisedPlace() {
  return {engine::Random::Range(kRaisedLo.x, kRaisedHi.x),
          engine::Random::Range(kRaisedLo.y, kRaisedHi.y)};
}

float Area::Room(const Area& o) const {
  const float dx = std::max(o.lo.x - hi.x, lo.x - o.hi.x);
  const float dy = std::max(o.lo.y - hi.y, lo.y - o.hi.y);
  // Apart along either axis is apart; the gap is measured in fighters.
  return 1.0f + std::max(dx / 2.3f, dy / 2.0f);
}

Area Standing(Vec2 root, float scale) {
  return {root + kStandingLo * scale, root + kStandingHi * scale};
}

Area Walking(Vec2 root, std::span<const Vec2> path, float scale) {
  Area a = Standing(root, scale);
  for (Vec2 p : path) a.Add(Standing(root + p, scale));
  return a;
}

bool Fair(const Area& a) {
  if (a.lo.x < -kViewHalfWidth + kEdge || a.hi.x > kViewHalfWidth - kEdge) return false;
  if (a.lo.y < kGroundY) return false;
  for (const Area& hud : kHud)
    if (a.Overlaps(hud)) return false;
  return !a.Overlaps(kPlayer) && !a.Overlaps(kSoldiersStop);
}

float Room(const Area& a, std::span<const Area> others) {
  float room = 1e9f;
  for (const Area& o : others) room = std::min(room, a.Room(o));
  return room;
}

}  // namespace field_room
