// Collider shapes as convex pieces, and the split of any simple polygon into such pieces.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/system.h"

namespace engine {
namespace {
// Turns the stored size, radius or points of a collider into convex pieces in local space, before
// scale; BuildShapes in the physics system asks for them through BuildPieces. The setters of
// sizes, radius and points refuse non-finite values, then store the new one and call ShapeChanged,
// so pieces are always derived afresh from the fields. Polygon points are cleaned and made
// counter-clockwise, then fanned, or clipped into triangles where a corner turns inward, with the
// hull as last resort. Pieces are appended to the caller's list, so a failure must cut back only
// what it added.
constexpr float kSame = 1e-5f;  // points closer than this are one point
constexpr int kMaxPoints = 8;   // Box2D's limit for one convex piece

// Does not check the count: callers may pass at most the eight points a ShapePiece holds.
ShapePiece Polygon(std::initializer_list<Vec2> pts) {
  ShapePiece p;
  p.kind = ShapePiece::Kind::Polygon;
  for (Vec2 v : pts) p.points[p.count++] = v;
  return p;
}

ShapePiece Circle(Vec2 center, float radius) {
  ShapePiece p;
  p.kind = ShapePiece::Kind::Circle;
  p.center = center;
  p.radius = radius;
  return p;
}

// Positive for counter-clockwise points, zero for fewer than three.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 1; i + 1 < p.size(); ++i) a += Vec2::Cross(p[i] - p[0], p[i + 1] - p[0]);
  return 0.5f * a;
}

// Positive when the path a, b, c bends left at b, zero when it runs straight.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// A size or point that is no number is refused, keeping the shape as it was.
bool Accept(const Component& c, bool ok) {
  if (!ok) Log::Warning(Str("Collider on '", c.gameObject().name(), "': a size is no number"));
  return ok;
}

// Pieces of a convex polygon (counter-clockwise): fans of at most eight points.
void FanPieces(const std::vector<Vec2>& p, std::vector<ShapePiece>& out) {
  size_t n = p.size();
  // Each fan starts at the last point of the one before, so they share an edge and leave no gap:
  // ten points give 0 to 7, then 0, 7, 8, 9.
  for (size_t start = 1; start + 1 < n; start += kMaxPoints - 2) {
    ShapePiece piece;
    piece.points[piece.count++] = p[0];
    for (size_t i = start; i < n && piece.count < kMaxPoints; ++i)
      piece.points[piece.count++] = p[i];
    out.push_back(piece);
    if (start + kMaxPoints - 1 >= n) break;
  }
}

std::vector<Vec2> Hull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * pts.size() + 1);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Turn(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The return pass builds the upper chain; lo keeps it from popping points of the finished lower
  // one.
  for (size_t i = pts.size() - 1, lo = k + 1; i-- > 0;) {
    while (k >= lo && Turn(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The walk ends on the point it began with, so the last entry is dropped.
  h.resize(k > 0 ? k - 1 : 0);
  return h;
}

// Needs a counter-clockwise triangle; a point on an edge counts as inside, which stops an ear from
// being cut through a touching corner.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}
}  // namespace

bool DecomposePolygon(const std::vector<Vec2>& points, std::vector<ShapePiece>& out) {
  // Working lists kept from one call to the next: a polygon collider switched on again (an
  // enemy coming onto the field) allocates nothing here.
  static std::vector<Vec2> p;
  static std::vector<size_t> idx;
  p.clear();
  for (Vec2 v : points)
    if (p.empty() || (v - p.back()).SqrLength() > kSame * kSame) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= kSame * kSame) p.pop_back();
  // Points on a straight edge add nothing.
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (std::fabs(Turn(a, b, c)) <= 1e-7f * std::max(1.0f, (c - a).SqrLength())) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  if (p.size() < 3) return false;
  float area = SignedArea(p);
  if (std::fabs(area) < 1e-6f) return false;
  if (area < 0) std::reverse(p.begin(), p.end());

  bool convex = true;
  for (size_t i = 0; i < p.size() && convex; ++i)
    convex = Turn(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) > 0;
  if (convex) {
    FanPieces(p, out);
    return true;
  }

  // Ear clipping into triangles.
  idx.resize(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t first = out.size();
  while (idx.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size() && !clipped; ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
             ic = idx[(i + 1) % idx.size()];
      if (Turn(p[ia], p[ib], p[ic]) <= 0) continue;
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) empty = false;
      if (!empty) continue;
      out.push_back(Polygon({p[ia], p[ib], p[ic]}));
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) {
      // Not a simple polygon (its edges cross): its hull is the best we can do.
      out.resize(first);
      Log::Warning("PolygonCollider2D: the points cross each other; using their hull");
      std::vector<Vec2> h = Hull(p);
      if (h.size() < 3) return false;
      FanPieces(h, out);
      return true;
    }
  }
  out.push_back(Polygon({p[idx[0]], p[idx[1]], p[idx[2]]}));
  return true;
}

// ---- the colliders' shapes -----------------------------------------------------

void BoxCollider2D::size(Vec2 s) {
  if (!Accept(*this, Finite(s))) return;
  // Signs are dropped: {-2, 1} is stored as {2, 1}.
  size_ = {std::fabs(s.x), std::fabs(s.y)};
  ShapeChanged();
}

void BoxCollider2D::BuildPieces(std::vector<ShapePiece>& out) const {
  Vec2 h = size_ * 0.5f, o = offset();
  out.push_back(Polygon(
      {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}}));
}

void CircleCollider2D::radius(float r) {
  if (!Accept(*this, std::isfinite(r))) return;
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CircleCollider2D::BuildPieces(std::vector<ShapePiece>& out) const {
  out.push_back(Circle(offset(), radius_));
}

void CapsuleCollider2D::size(Vec2 s) {
  if (!Accept(*this, Finite(s))) return;
  size_ = {std::fabs(s.x), std::fabs(s.y)};
  ShapeChanged();
}

void CapsuleCollider2D::direction(CapsuleDirection2D d) {
  direction_ = d;
  ShapeChanged();
}

void CapsuleCollider2D::BuildPieces(std::vector<ShapePiece>& out) const {
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float across = vertical ? size_.x : size_.y;
  float along = vertical ? size_.y : size_.x;
  float r = 0.5f * across;
  // A vertical {0.5, 1} gives r = 0.25 and half = 0.25: end circles centred at y = -0.25 and 0.25
  // reach the full height of 1.
  float half = std::max(0.0f, 0.5f * along - r);  // half the straight part
  Vec2 o = offset();
  // With no straight part one circle does, and the width wins: a vertical {2, 1} becomes a circle
  // of radius 1.
  if (half <= 0.0f) {
    out.push_back(Circle(o, std::max(r, 0.5f * along)));
    return;
  }
  Vec2 axis = vertical ? Vec2{0, half} : Vec2{half, 0};
  Vec2 side = vertical ? Vec2{r, 0} : Vec2{0, r};
  // The winding differs between the two directions; ValidHull orders the points again before Box2D
  // gets them.
  out.push_back(Polygon({o - axis - side, o - axis + side, o + axis + side, o + axis - side}));
  out.push_back(Circle(o + axis, r));
  out.push_back(Circle(o - axis, r));
}

void PolygonCollider2D::points(std::vector<Vec2> pts) {
  // One bad point refuses the whole list, while an empty list is accepted and later yields no
  // pieces.
  if (!Accept(*this, std::all_of(pts.begin(), pts.end(), Finite))) return;
  points_ = std::move(pts);
  ShapeChanged();
}

void PolygonCollider2D::BuildPieces(std::vector<ShapePiece>& out) const {
  size_t first = out.size();
  if (!DecomposePolygon(points_, out)) {
    out.resize(first);
    Log::Warning(Str("PolygonCollider2D on '", gameObject().name(), "' has no area"));
    return;
  }
  // The offset is added after the split, and only to pieces appended here.
  for (size_t i = first; i < out.size(); ++i)
    for (int k = 0; k < out[i].count; ++k) out[i].points[k] += offset();
}

}  // namespace engine
