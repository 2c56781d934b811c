#pragma once
// Where on the field an enemy on raised ground may stand or walk so that the player sees it
// whole and can reach it: inside the picture, clear of the HUD along the top, of the player and
// of the place where soldiers stop, and clear of the other enemies. Arrivals, a mage's jumps
// and a patrolling archer's path are chosen with these rules.
#include <cmath>
#include <span>

#include "engine/core/math.h"

namespace field_room {

using engine::Vec2;

// A box on the field, in world units.
struct Area {
  Vec2 lo, hi;
  bool Overlaps(const Area& o, float margin = 0.0f) const {
    return lo.x < o.hi.x + margin && o.lo.x < hi.x + margin && lo.y < o.hi.y + margin &&
           o.lo.y < hi.y + margin;
  }
  void Add(const Area& o) {
    lo = {std::fmin(lo.x, o.lo.x), std::fmin(lo.y, o.lo.y)};
    hi = {std::fmax(hi.x, o.hi.x), std::fmax(hi.y, o.hi.y)};
  }
  // How far apart two boxes are, in the units of a fighter on its ground (2.3 wide, 2 tall): 1
  // or more when they do not meet.
  float Room(const Area& o) const;
};

// The picture: the camera shows 12.45 units either side of the middle and 7 above and below.
inline constexpr float kViewHalfWidth = 12.45f;
inline constexpr float kViewTop = 7.0f;
// The HUD: the player's bars at the top left, the level, the enemy bar, the score and the pause
// button along the top.
inline constexpr Area kHud[] = {{{-kViewHalfWidth, 4.35f}, {-5.5f, kViewTop}},
                                {{-kViewHalfWidth, 5.0f}, {kViewHalfWidth, kViewTop}}};
// What a raised enemy covers about its root: its ground under its soles, its bow in front, its
// head, and the health bar over it.
inline constexpr Vec2 kStandingLo{-1.25f, -1.84f};
inline constexpr Vec2 kStandingHi{1.25f, 2.15f};

// An enemy on raised ground standing at root, scaled about it (a boss 1.5).
Area Standing(Vec2 root, float scale);
// The same enemy walking a path: its points, relative to where it starts.
Area Walking(Vec2 root, std::span<const Vec2> path, float scale);
// Whether a raised enemy covering the area is seen whole and leaves the player room: inside
// the picture, above the ground, clear of the HUD, the player's stand and the soldiers' stop.
bool Fair(const Area& a);
// The least room between the area and the others' (1e9 with none).
float Room(const Area& a, std::span<const Area> others);

// Anywhere on the field an enemy on raised ground may be drawn to stand, the whole of it: x
// uniform in -4.2 to 8, y in -1.79 to 3.
inline constexpr Vec2 kRaisedLo{-4.2f, -1.79f};
inline constexpr Vec2 kRaisedHi{8.0f, 3.0f};
Vec2 AnyRaisedPlace();

// A place for an enemy drawn as its kind draws one: the first of a few draws that is fair and
// clear of the others; else the best of them: one clear of the others first (two in one place
// read as one), then a fair one, then the roomiest. `areaAt` says what the enemy covers from a
// place. When none is fair and clear, a few more draws anywhere on the field (`anywhere`) for
// one that is: the kind's own places may all be taken, as a patrol line is by the others
// standing on it.
inline constexpr int kDraws = 48;
template <class Draw, class Anywhere, class AreaAt>
Vec2 ClearPlace(Draw&& draw, Anywhere&& anywhere, AreaAt&& areaAt, std::span<const Area> others,
                bool* found = nullptr) {
  if (found) *found = false;
  Vec2 best{};
  int bestRank = -1;
  float bestRoom = -1.0f;
  for (int i = 0; i < 2 * kDraws; ++i) {
    const bool own = i < kDraws;
    const Vec2 p = own ? draw() : anywhere();
    const Area a = areaAt(p);
    const float room = Room(a, others);
    const int rank = (room >= 1.0f ? 2 : 0) + (Fair(a) ? 1 : 0);
    if (rank == 3) {
      if (found) *found = true;
      return p;
    }
    if (own && (rank > bestRank || (rank == bestRank && room > bestRoom)))
      best = p, bestRank = rank, bestRoom = room;
  }
  return best;
}

// Whether a fair place clear of the others is left anywhere an enemy on raised ground may stand:
// looked for on a grid over that whole field, so that asking draws nothing.
template <class AreaAt>
bool RoomAnywhere(AreaAt&& areaAt, std::span<const Area> others) {
  for (float x = kRaisedLo.x; x <= kRaisedHi.x; x += 0.4f)
    for (float y = kRaisedLo.y; y <= kRaisedHi.y; y += 0.4f) {
      const Area a = areaAt(Vec2{x, y});
      if (Fair(a) && Room(a, others) >= 1.0f) return true;
    }
  return false;
}

}  // namespace field_room
