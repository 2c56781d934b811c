#include "content/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace content::art {

using engine::mathf::Clamp01;
namespace sdf = engine::sdf;

// ---------------------------------------------------------------------------------------------
// Colours

Color ShadowOf(Color c, float amount) {
  // The colour is multiplied by a violet grey and then pulled 16 percent towards a dark purple.
  // Both steps carry c's own alpha, so a translucent colour gets an equally translucent shadow
  // tone.
  Color s = Mix(c * Color{0.66f, 0.62f, 0.70f, 1.0f}, Hex(0x3c2456, c.a), 0.16f);
  return Mix(c, s, amount);
}

Color LightOf(Color c, float amount) {
  Color l = Mix(c, Hex(0xfff4d6, c.a), 0.42f);
  return Mix(c, l, amount);
}

// Alpha is left alone. With k = 0.25 a channel of 0.8 becomes 0.6; k = 1 gives black.
Color Darker(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }
Color Lighter(Color c, float k) { return Mix(c, Color{1, 1, 1, c.a}, k); }

// ---------------------------------------------------------------------------------------------
// Noise

namespace {
// Unsigned arithmetic wraps by definition, so negative lattice coordinates and large seeds are
// fine here. Only the low 24 bits are used because a float holds them exactly; they are mapped to
// the range -1 to 1.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
}
}  // namespace

// Value noise: the hashes at the four corners of the lattice cell are blended with smoothstep
// weights, whose slope is zero at the cell borders, so no creases show there. As a blend of corner
// values the result stays within -1 to 1.
float Noise(float x, float y, uint32_t seed) {
  // Floor, not a plain cast, which would round towards zero: x = -0.3 belongs to cell -1 with
  // fraction 0.7.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
  float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
  float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + uint32_t(i) * 101u);
    norm += amp;
    // Slightly off 2, so the lattices of successive octaves do not line up and leave a visible
    // grid.
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

// ---------------------------------------------------------------------------------------------
// Shapes

namespace {
Vec2 Min(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vec2 Max(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

// With no points the box stays inverted, with lo above hi.
void BoundsOf(const std::vector<Vec2>& pts, Vec2& lo, Vec2& hi) {
  lo = {1e9f, 1e9f};
  hi = {-1e9f, -1e9f};
  for (Vec2 p : pts) {
    lo = Min(lo, p);
    hi = Max(hi, p);
  }
}
}  // namespace

Shape Circle(Vec2 c, float r) {
  return Shape(c - Vec2{r, r}, c + Vec2{r, r}, [c, r](Vec2 p) { return sdf::Circle(p, c, r); });
}

Shape Ellipse(Vec2 c, Vec2 radii, float rotationDeg) {
  // The radii are divisors below, so a flat ellipse is given a tiny thickness instead of zero.
  float rx = std::max(radii.x, 1e-4f), ry = std::max(radii.y, 1e-4f);
  Shape e(c - Vec2{rx, ry}, c + Vec2{rx, ry}, [c, rx, ry](Vec2 p) {
    // A close approximation of the true distance that keeps outlines even.
    float qx = (p.x - c.x) / rx, qy = (p.y - c.y) / ry;
    // k0 is 1 on the outline and grows with the scaled distance from the centre; dividing by k1
    // brings the result back to units. With radii 2 and 1 and a point 4 to the right, k0 = 2 and
    // k1 = 1, giving 2 * 1 / 1 = 2, the true distance.
    float k0 = std::sqrt(qx * qx + qy * qy);
    // At the centre k1 would be zero too; the nearest outline there is the smaller radius away.
    if (k0 < 1e-6f) return -std::min(rx, ry);
    float k1 = std::sqrt(qx * qx / (rx * rx) + qy * qy / (ry * ry));
    return k0 * (k0 - 1.0f) / k1;
  });
  return rotationDeg == 0.0f ? e : Rotated(e, rotationDeg, c);
}

Shape Box(Vec2 lo, Vec2 hi, float round) {
  // The two corners may come in either order.
  Vec2 a = Min(lo, hi), b = Max(lo, hi);
  return Shape(a, b, [a, b, round](Vec2 p) { return sdf::RoundRect(p, a, b, round); });
}

namespace {
// Straight segments prepared once and grouped in runs with boxes, so that a distance looks
// closely only at the runs near the point; the run nearest to the last point asked about goes
// first (points come row by row). Polygons, polylines and tapering strokes share it.
struct Segments {
  struct Run {
    size_t begin, end;
    Vec2 lo, hi;
  };
  // Each segment is stored as its start and the vector to its end. These lists and the ones below
  // share one index.
  std::vector<Vec2> a, e;
  std::vector<float> inv;     // 1 / |e|^2
  std::vector<float> r0, dr;  // a tapering stroke's radius at each start and its change
  std::vector<Run> runs;
  // The run that won the last query. It changes the speed and not the answer, but a const query
  // writes it, so two threads must not evaluate the same shape at once.
  mutable size_t hint = 0;

  void Add(Vec2 from, Vec2 to, float ra = 0, float rb = 0) {
    Vec2 d = to - from;
    a.push_back(from);
    e.push_back(d);
    float l2 = d.SqrLength();
    // A zero-length segment gets 0, which puts the nearest point at its start and avoids a
    // division by zero.
    inv.push_back(l2 > 1e-12f ? 1.0f / l2 : 0.0f);
    r0.push_back(ra);
    dr.push_back(rb - ra);
  }
  // Call this once, after the last Add and before any query, because queries see segments only
  // through runs. With size 6, 14 segments give runs of 6, 6 and 2.
  void Group(size_t size) {
    for (size_t i = 0; i < a.size(); i += size) {
      Run r{i, std::min(a.size(), i + size), {1e9f, 1e9f}, {-1e9f, -1e9f}};
      for (size_t k = r.begin; k < r.end; ++k) {
        // A stroke may widen or narrow along a segment, so the larger end radius pads the box.
        float rad = std::max(r0[k], r0[k] + dr[k]);
        for (Vec2 q : {a[k], a[k] + e[k]}) {
          r.lo = Min(r.lo, q - Vec2{rad, rad});
          r.hi = Max(r.hi, q + Vec2{rad, rad});
        }
      }
      runs.push_back(r);
    }
  }
  // Squared distance from p to segment i, and where along it the nearest point lies.
  float Distance2(size_t i, Vec2 p, float& h) const {
    float wx = p.x - a[i].x, wy = p.y - a[i].y;
    // The projection on the segment's line is clamped to its ends, so beyond an end the distance
    // is measured to that end point.
    h = Clamp01((wx * e[i].x + wy * e[i].y) * inv[i]);
    float dx = wx - e[i].x * h, dy = wy - e[i].y * h;
    return dx * dx + dy * dy;
  }
  // Visits the hint run, then every run whose box is nearer than `bound()` says can matter;
  // `visit(run)` answers whether it found something nearer.
  template <class Visit, class Bound>
  void Scan(Vec2 p, Visit&& visit, Bound&& bound) const {
    // Needs at least one run. Starting where the last answer was found makes the bound small at
    // once, and most of the other boxes are then rejected without a look at their segments.
    visit(runs[hint]);
    size_t nearest = hint;
    for (size_t k = 0; k < runs.size(); ++k) {
      if (k == hint) continue;
      const Run& r = runs[k];
      float bx = std::max({r.lo.x - p.x, 0.0f, p.x - r.hi.x});
      float by = std::max({r.lo.y - p.y, 0.0f, p.y - r.hi.y});
      if (bx * bx + by * by >= bound()) continue;
      // A later run takes over only if it improved the result, so the hint ends up at the run that
      // supplied the final answer.
      if (visit(r)) nearest = k;
    }
    hint = nearest;
  }
  // The nearest squared distance to any segment.
  float Nearest2(Vec2 p) const {
    // Works in squared distances throughout, so the caller takes a single square root at the end.
    float best = 1e30f, h;
    Scan(
        p,
        [&](const Run& r) {
          float before = best;
          for (size_t i = r.begin; i < r.end; ++i) best = std::min(best, Distance2(i, p, h));
          return best < before;
        },
        [&] { return best; });
    return best;
  }
  // The nearest distance minus the stroke's radius there.
  float Tapered(Vec2 p) const {
    // Subtracting a radius that varies along the stroke does not keep the order of squared
    // distances, so this keeps the best real distance instead.
    float best = 1e30f, h;
    Scan(
        p,
        [&](const Run& r) {
          float before = best;
          for (size_t i = r.begin; i < r.end; ++i) {
            float d2 = Distance2(i, p, h);
            float rad = r0[i] + dr[i] * h, reach = best + rad;
            // Avoids the square root for a segment that cannot win: sqrt(d2) - rad is below best
            // only if d2 is below (best + rad) squared. With best 0.5 and rad 0.2, any d2 from
            // 0.49 up is skipped. The first test leaves out the starting value, whose square does
            // not fit a float.
            if (best < 1e29f && reach > 0 && d2 >= reach * reach) continue;
            best = std::min(best, std::sqrt(d2) - rad);
          }
          return best < before;
        },
        // The runs' boxes include the radius.
        [&] { return best > 0 ? best * best : 0.0f; });
    // Once the point is found inside a stroke the bound drops to 0 and the remaining runs are
    // skipped. The sign is then settled, while the depth may be less than that of an overlapping
    // stroke elsewhere, which a walk can still rely on.
    return best;
  }
};

// A polygon: its edges, and for the inside test the crossings of the point's row with the
// outline, counted to its left (kept for the last row asked about).
struct PolyData {
  Segments edges;
  // Starts at a height no real point has, so the first query fills the list. Pixels of an unturned
  // row share the same y and reuse the crossings; like the hint, this is written by const queries.
  mutable float rowY = 1e30f;
  mutable std::vector<float> rowXs;

  bool Inside(Vec2 p) const {
    if (p.y != rowY) {
      rowY = p.y;
      rowXs.clear();
      for (size_t i = 0; i < edges.a.size(); ++i) {
        Vec2 a = edges.a[i], e = edges.e[i];
        float y0 = a.y, y1 = a.y + e.y;
        // The interval includes its lower end and excludes its upper one, so a corner shared by
        // two edges is counted once: for edges spanning 0 to 1 and 1 to 2, a row at 1 crosses just
        // the second. A horizontal edge fails both tests, which also keeps the division by e.y
        // away from zero.
        if ((p.y >= y0 && p.y < y1) || (p.y >= y1 && p.y < y0))
          rowXs.push_back(a.x + (p.y - a.y) * e.x / e.y);
      }
    }
    bool inside = false;
    // Each crossing to the left flips the answer, so the list needs no sorting. With crossings at
    // 1, 3, 5 and 7, a point at 4 has two to its left and is outside, one at 6 has three and is
    // inside. Where an outline overlaps itself twice over, this leaves a hole.
    for (float x : rowXs) inside ^= x < p.x;
    return inside;
  }
  float Distance(Vec2 p) const {
    float d = std::sqrt(edges.Nearest2(p));
    return Inside(p) ? -d : d;
  }
};
}  // namespace

Shape Poly(std::vector<Vec2> pts, float round) {
  Vec2 lo, hi;
  BoundsOf(pts, lo, hi);
  lo -= Vec2{round, round};
  hi += Vec2{round, round};
  // Fewer than three points enclose nothing; a huge distance everywhere makes it paint nothing.
  if (pts.size() < 3) return Shape(lo, hi, [](Vec2) { return 1e9f; });
  auto g = std::make_shared<PolyData>();
  // Each point is joined to the one before it and the first to the last, so the caller need not
  // repeat the first point to close the outline.
  for (size_t i = 0, n = pts.size(); i < n; ++i) g->edges.Add(pts[i], pts[(i + n - 1) % n]);
  g->edges.Group(6);
  // The lambda holds the edge table through a shared pointer, so copying the lambda does not copy
  // the edges.
  return Shape(lo, hi, [g, round](Vec2 p) { return g->Distance(p) - round; });
}

Shape Capsule(Vec2 a, Vec2 b, float ra, float rb) {
  float r = std::max(ra, rb);
  Vec2 lo = Min(a, b) - Vec2{r, r}, hi = Max(a, b) + Vec2{r, r};
  return Shape(lo, hi, [a, b, ra, rb](Vec2 p) {
    Vec2 pb = b - a;
    float h = Vec2::Dot(pb, pb);
    // The ends practically coincide, so there is no axis to divide by, and the larger circle
    // covers the other.
    if (h < 1e-10f) return sdf::Circle(p, a, std::max(ra, rb));
    Vec2 pa = p - a;
    // The point in the capsule's own frame, in multiples of its length: x across the axis, y along
    // it from a (0) to b (1). The shape is symmetric about the axis, so one side is enough.
    Vec2 q{Vec2::Dot(pa, Vec2{pb.y, -pb.x}) / h, Vec2::Dot(pa, pb) / h};
    q.x = std::fabs(q.x);
    float bdiff = ra - rb;
    float cx2 = h - bdiff * bdiff;
    // When the radii differ by at least the length, one circle contains the other and no straight
    // side touches both. Length 3 with radii 5 and 1 gives 9 - 16 = -7.
    if (cx2 <= 0) return std::min(sdf::Circle(p, a, ra), sdf::Circle(p, b, rb));
    Vec2 c{std::sqrt(cx2), bdiff};
    // k tells which part is nearest: below 0 the round end at a, above c.x the one at b, otherwise
    // the slanted side. For a = (0,0), b = (0,4), both radii 1 and p = (3,2): q = (0.75, 0.5), c =
    // (4, 0), k = 2, so the side is nearest and 3 - 1 = 2.
    float k = c.x * q.y - c.y * q.x;
    float m = Vec2::Dot(c, q);
    float n = Vec2::Dot(q, q);
    if (k < 0.0f) return std::sqrt(h * n) - ra;
    if (k > c.x) return std::sqrt(h * (n + 1.0f - 2.0f * q.y)) - rb;
    return m - ra;
  });
}

Shape Path(std::vector<Vec2> pts, float halfWidth) {
  Vec2 lo, hi;
  BoundsOf(pts, lo, hi);
  lo -= Vec2{halfWidth, halfWidth};
  hi += Vec2{halfWidth, halfWidth};
  auto g = std::make_shared<Segments>();
  // A single point is doubled into a zero-length segment, which draws as a round dot.
  if (pts.size() == 1) pts.push_back(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) g->Add(pts[i - 1], pts[i]);
  g->Group(6);
  return Shape(lo, hi, [g, halfWidth](Vec2 p) { return std::sqrt(g->Nearest2(p)) - halfWidth; });
}

Shape TaperedPath(const std::vector<Vec2>& pts, const std::vector<float>& radii) {
  // Too few points for a stroke: falls back to a circle of the first radius, or of radius 0 when
  // there are no radii.
  if (pts.size() < 2 || radii.empty())
    return Circle(pts.empty() ? Vec2{} : pts[0], radii.empty() ? 0.0f : radii[0]);
  auto g = std::make_shared<Segments>();
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  // A short radius list is extended by its last entry: radii 0.3 and 0.1 for four points mean 0.3,
  // 0.1, 0.1, 0.1.
  auto radius = [&](size_t i) { return radii[std::min(i, radii.size() - 1)]; };
  for (size_t i = 0; i < pts.size(); ++i) {
    lo = Min(lo, pts[i] - Vec2{radius(i), radius(i)});
    hi = Max(hi, pts[i] + Vec2{radius(i), radius(i)});
    if (i > 0) g->Add(pts[i - 1], pts[i], radius(i - 1), radius(i));
  }
  g->Group(4);
  return Shape(lo, hi, [g](Vec2 p) { return g->Tapered(p); });
}

// The angles may come in either order. Past the ends of the span the distance is taken to the
// nearer end point, which rounds off the ends.
Shape Arc(Vec2 c, float R, float a0, float a1, float halfWidth) {
  if (a1 < a0) std::swap(a0, a1);
  float e = R + halfWidth;
  Vec2 p0 = c + Vec2::FromAngleDeg(a0) * R, p1 = c + Vec2::FromAngleDeg(a1) * R;
  // Inside the span when the direction is within half the span of its middle.
  float half = std::min(180.0f, (a1 - a0) * 0.5f);
  Vec2 mid = Vec2::FromAngleDeg((a0 + a1) * 0.5f);
  // Comparing cosines avoids computing the point's angle and any trouble where angles wrap around.
  // For a span from -90 to 90 the middle points right and the limit is 0, so every point with d.x
  // >= 0 is within.
  float cosHalf = std::cos(half * engine::kDeg2Rad);
  // A full ring is handled apart, so rounding at the seam cannot leave a gap.
  bool full = a1 - a0 >= 359.9f;
  return Shape(c - Vec2{e, e}, c + Vec2{e, e}, [=](Vec2 p) {
    Vec2 d = p - c;
    float len = d.Length();
    bool within = full || (len > 1e-6f && (d.x * mid.x + d.y * mid.y) >= cosHalf * len);
    float dist = within ? std::fabs(len - R)
                        : std::sqrt(std::min((p - p0).SqrLength(), (p - p1).SqrLength()));
    return dist - halfWidth;
  });
}

namespace {
// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the direction at those
// ends, so neighbouring spans join smoothly.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

// The curve passes through every control point. Each span emits its start and leaves its end to
// the next span, so no point comes twice. Fewer than three points are returned as they are.
std::vector<Vec2> SmoothClosed(const std::vector<Vec2>& c, int steps) {
  std::vector<Vec2> out;
  size_t n = c.size();
  if (n < 3) return c;
  for (size_t i = 0; i < n; ++i) {
    // Short spans need fewer points: about one every 0.055 units.
    float len = Vec2::Distance(c[i], c[(i + 1) % n]);
    // A span 0.2 long gives int(3.6) + 1 = 4 points. The clamp needs steps to be at least 2.
    int k = std::clamp(int(len / 0.055f) + 1, 2, steps);
    for (int s = 0; s < k; ++s)
      out.push_back(
          CatmullRom(c[(i + n - 1) % n], c[i], c[(i + 1) % n], c[(i + 2) % n], float(s) / k));
  }
  return out;
}

// At both ends the missing neighbour is replaced by the end point itself. Eight points with five
// steps give 7 * 5 + 1 = 36 points, the last one being added after the loop.
std::vector<Vec2> SmoothOpen(const std::vector<Vec2>& c, int steps) {
  std::vector<Vec2> out;
  size_t n = c.size();
  if (n < 3) return c;
  for (size_t i = 0; i + 1 < n; ++i)
    for (int s = 0; s < steps; ++s)
      out.push_back(CatmullRom(c[i == 0 ? 0 : i - 1], c[i], c[i + 1], c[std::min(i + 2, n - 1)],
                               float(s) / steps));
  out.push_back(c.back());
  return out;
}

Shape Blob(const std::vector<Vec2>& ctrl, int stepsPerSpan) {
  return Poly(SmoothClosed(ctrl, stepsPerSpan));
}

Shape Union(Shape a, Shape b) {
  // An empty operand is dropped here, so its box does not enter the joint bounds.
  if (a.empty()) return b;
  if (b.empty()) return a;
  Vec2 lo = Min(a.lo(), b.lo()), hi = Max(a.hi(), b.hi());
  return Shape(lo, hi, [a = std::move(a), b = std::move(b)](Vec2 p) {
    // Skip the second shape where the first is far inside it anyway.
    return std::min(a(p), b(p));
  });
}

namespace {
// Many parts (a bow's limb segments, a canopy of puffs) are grouped in runs with boxes so a
// distance looks closely only at the parts near the point.
struct UnionData {
  struct Run {
    size_t begin, end;
    Vec2 lo, hi;
  };
  std::vector<Shape> parts;
  std::vector<Run> runs;
};

// Zero inside the box, otherwise the squared distance to its nearest side or corner. A shape lies
// within its box, so its own distance cannot be smaller than this.
float BoxDistance2(Vec2 lo, Vec2 hi, Vec2 p) {
  float qx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  float qy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  return qx * qx + qy * qy;
}

float UnionDistance(const UnionData& u, Vec2 p) {
  // The run whose box is nearest goes first; a run or part whose box is farther than the
  // best distance so far cannot win.
  size_t first = 0;
  float nearest = 1e30f;
  for (size_t i = 0; i < u.runs.size(); ++i) {
    float b = BoxDistance2(u.runs[i].lo, u.runs[i].hi, p);
    if (b < nearest) {
      nearest = b;
      first = i;
      // A box that contains the point cannot be beaten, so the search for the first run stops.
      if (b == 0.0f) break;
    }
  }
  float d = 1e30f;
  auto visit = [&](const UnionData::Run& r) {
    for (size_t k = r.begin; k < r.end; ++k) {
      const Shape& s = u.parts[k];
      // The box test is used only while the point is outside everything so far. Once d is
      // negative, every remaining part is evaluated, because another one may contain the point
      // more deeply.
      if (d > 0 && d < 1e29f && BoxDistance2(s.lo(), s.hi(), p) >= d * d) continue;
      d = std::min(d, s(p));
    }
  };
  visit(u.runs[first]);
  for (size_t i = 0; i < u.runs.size(); ++i) {
    if (i == first) continue;
    if (d > 0 && BoxDistance2(u.runs[i].lo, u.runs[i].hi, p) >= d * d) continue;
    visit(u.runs[i]);
  }
  return d;
}
}  // namespace

Shape Union(std::vector<Shape> parts) {
  if (parts.empty()) return {};
  auto u = std::make_shared<UnionData>();
  Vec2 lo = parts[0].lo(), hi = parts[0].hi();
  for (const Shape& s : parts) {
    lo = Min(lo, s.lo());
    hi = Max(hi, s.hi());
  }
  // Up to eight parts form a single run; ten parts form runs of 4, 4 and 2.
  const size_t run = parts.size() > 8 ? 4 : parts.size();
  for (size_t i = 0; i < parts.size(); i += run) {
    UnionData::Run r{i, std::min(parts.size(), i + run), {1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (size_t k = r.begin; k < r.end; ++k) {
      r.lo = Min(r.lo, parts[k].lo());
      r.hi = Max(r.hi, parts[k].hi());
    }
    u->runs.push_back(r);
  }
  // Moved last, since the loops above still read the parts.
  u->parts = std::move(parts);
  return Shape(lo, hi, [u](Vec2 p) { return UnionDistance(*u, p); });
}

// The larger of two distances is below 0 only inside both shapes. Outside it may understate the
// true distance, near a corner for instance, which makes walks take shorter jumps and nothing
// worse.
Shape Intersect(Shape a, Shape b) {
  Vec2 lo = Max(a.lo(), b.lo()), hi = Min(a.hi(), b.hi());
  // Boxes that do not overlap would give hi below lo; this collapses the box instead of leaving it
  // inverted.
  hi = Max(hi, lo);
  return Shape(lo, hi,
               [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); });
}

// Negating b swaps its inside and outside, so what remains is a without b. Cutting cannot enlarge
// a, so a's box still holds.
Shape Subtract(Shape a, Shape b) {
  Vec2 lo = a.lo(), hi = a.hi();
  return Shape(lo, hi,
               [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); });
}

Shape Grow(Shape s, float r) {
  // A negative r shrinks the shape. The box is then kept as it was, larger than needed but still
  // right.
  Vec2 e{std::max(r, 0.0f), std::max(r, 0.0f)};
  Vec2 lo = s.lo() - e, hi = s.hi() + e;
  return Shape(lo, hi, [s = std::move(s), r](Vec2 p) { return s(p) - r; });
}

Shape Moved(Shape s, Vec2 by) {
  Vec2 lo = s.lo() + by, hi = s.hi() + by;
  return Shape(lo, hi, [s = std::move(s), by](Vec2 p) { return s(p - by); });
}

Shape Rotated(Shape s, float deg, Vec2 about) {
  // All four corners are turned, and the new upright box around them is usually larger than the
  // shape needs. Repeated turns enlarge it further, which costs pixel visits but cuts nothing off.
  Vec2 corners[4] = {s.lo(), {s.hi().x, s.lo().y}, s.hi(), {s.lo().x, s.hi().y}};
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (Vec2 c : corners) {
    Vec2 r = about + (c - about).Rotated(deg);
    lo = Min(lo, r);
    hi = Max(hi, r);
  }
  // The function turns the asked point back rather than the shape forward, hence the minus sign.
  // Sine and cosine are computed once here, not for each pixel.
  float cs = std::cos(-deg * engine::kDeg2Rad), sn = std::sin(-deg * engine::kDeg2Rad);
  return Shape(lo, hi, [s = std::move(s), about, cs, sn](Vec2 p) {
    Vec2 d = p - about;
    return s(about + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs});
  });
}

// A negative k mirrors the shape about aboutX, which swaps the box's sides; a and b are put in
// order for that reason. k must not be 0, as points are divided by it.
Shape ScaledX(Shape s, float k, float aboutX) {
  float a = aboutX + (s.lo().x - aboutX) * k, b = aboutX + (s.hi().x - aboutX) * k;
  Vec2 lo{std::min(a, b), s.lo().y}, hi{std::max(a, b), s.hi().y};
  // Squeezing brings the outline nearer, so distances are scaled down with it: at k = 0.5 a gap of
  // 1 along x is really 0.5. Stretching leaves them unscaled, because gaps along y do not grow.
  float m = std::min(std::fabs(k), 1.0f);
  return Shape(lo, hi, [s = std::move(s), k, aboutX, m](Vec2 p) {
    return s({aboutX + (p.x - aboutX) / k, p.y}) * m;
  });
}

// Repeats a cell drawn around the origin. The pattern itself has no end; lo and hi only set the
// box that gets walked.
Shape Tiled(Shape cell, Vec2 lo, Vec2 hi, Vec2 spacing, bool stagger) {
  return Shape(lo, hi, [cell = std::move(cell), spacing, stagger](Vec2 p) {
    // The nearest row by rounding: p.y = 0.7 with spacing 0.5 gives floor(1.4 + 0.5) = 1, the row
    // at y = 0.5.
    float row = std::floor(p.y / spacing.y + 0.5f);
    float best = 1e9f;
    // Nearest cells in three rows and three columns are tried, because a neighbour may be closer
    // than the point's own cell. A cell reaching more than one and a half spacings from its origin
    // would be cut off.
    for (int dr = -1; dr <= 1; ++dr) {
      float r = row + float(dr);
      float off = stagger && (int(r) & 1) ? spacing.x * 0.5f : 0.0f;
      float col = std::floor((p.x - off) / spacing.x + 0.5f);
      for (int dc = -1; dc <= 1; ++dc) {
        Vec2 q = p - Vec2{(col + float(dc)) * spacing.x + off, r * spacing.y};
        float bx = std::max({cell.lo().x - q.x, 0.0f, q.x - cell.hi().x});
        float by = std::max({cell.lo().y - q.y, 0.0f, q.y - cell.hi().y});
        if (best > 0 && bx * bx + by * by >= best * best) continue;
        best = std::min(best, cell(q));
      }
    }
    return best;
  });
}

// Returns steps + 1 points including both ends. If a1 is smaller than a0 the points run the other
// way round, which the letters use to trace bowls from top to bottom.
std::vector<Vec2> ArcPoints(Vec2 c, Vec2 radii, float a0, float a1, int steps) {
  std::vector<Vec2> out;
  for (int i = 0; i <= steps; ++i) {
    float a = (a0 + (a1 - a0) * float(i) / float(steps)) * engine::kDeg2Rad;
    out.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Canvas

namespace {
// A pixel index from a float that may be far outside any picture (a shape with no extent).
int PixelIndex(float v) { return int(std::clamp(v, -1e6f, 1e6f)); }
// How many pixels a distance (in pixels) beyond a band lets a walk skip: a little less than
// the distance, so a slightly optimistic shape cannot make it overshoot.
int SkipLength(float beyond) { return std::max(1, int(std::min(beyond * 0.9f, 1e6f))); }

}  // namespace

namespace {
// Read when a canvas is constructed, which then keeps its own copy; changing it later does not
// affect canvases that already exist.
bool g_dry = false;
}  // namespace

// Remembers the earlier state and restores it at the end of the scope, so dry runs can be nested.
DryRun::DryRun() : was_(g_dry) { g_dry = true; }
DryRun::~DryRun() { g_dry = was_; }
bool DryRun::on() { return g_dry; }

Canvas::Canvas(float pixelsPerUnit, Vec2 lo, Vec2 hi, bool mirror)
    : ppu_(pixelsPerUnit), mirror_(mirror), dry_(g_dry) {
  // The small subtraction keeps rounding noise from adding a pixel: 200.0001 becomes 200, not 201.
  // An empty box still yields one pixel.
  int w = std::max(1, int(std::ceil((hi.x - lo.x) * ppu_ - 1e-3f)));
  int h = std::max(1, int(std::ceil((hi.y - lo.y) * ppu_ - 1e-3f)));
  ox_ = mirror ? -hi.x : lo.x;
  top_ = hi.y;
  // A box centred on the pivot keeps it on a pixel boundary in the middle, so a picture
  // mirrored in place (flipX) lands exactly where it was.
  if (std::fabs(lo.x + hi.x) < 1e-5f) {
    // With hi.x = 1.23 at 10 pixels per unit, half is 13, the width 26 and the left edge -1.3,
    // which puts x = 0 exactly between the two middle columns.
    int half = std::max(1, int(std::ceil(hi.x * ppu_ - 1e-3f)));
    w = 2 * half;
    ox_ = -float(half) / ppu_;
  }
  width_ = w;
  height_ = h;
  // A dry canvas knows its size but allocates no pixels, so every drawing method must return
  // before touching the bitmap.
  if (!dry_) bitmap_ = Bitmap(w, h);
  // A mirrored canvas flips x when drawing, so the light is flipped beforehand and still falls
  // from the upper left in the finished picture.
  light_ = Vec2{mirror ? 0.55f : -0.55f, 0.835f}.Normalized();
  baseLight_ = light_;
  invPpu_ = 1.0f / ppu_;
}

// Sets the transform anew instead of adding to the previous one. Drawing is turned about the
// origin, then scaled, then shifted.
void Canvas::Zoom(float k, Vec2 shift, float deg) {
  zoom_ = k;
  shift_ = shift;
  turn_ = deg;
  plain_ = k == 1.0f && deg == 0.0f && shift.x == 0.0f && shift.y == 0.0f;
  // Turned against the drawing, so the light keeps its direction in the picture. It starts from
  // baseLight_ each time, as turning light_ itself would add up over several calls.
  light_ = baseLight_.Rotated(-deg);
}

// Where the unit origin lies, as a fraction of the picture from its lower left. It uses the
// rounded pixel size, not the requested box: a box from (-1, 0) to (1, 2) at 10 pixels per unit
// gives (0.5, 0).
Vec2 Canvas::pivot() const {
  float w = float(width_), h = float(height_);
  float bottom = top_ - h / ppu_;
  return {(0.0f - ox_) * ppu_ / w, (0.0f - bottom) * ppu_ / h};
}

// Gives the inclusive pixel rectangle covering a box in drawing units plus padding. For a box
// entirely outside the picture the last index falls below the first, and the callers' loops do
// nothing.
void Canvas::PixelRange(Vec2 lo, Vec2 hi, float pad, int& x0, int& y0, int& x1, int& y1) const {
  if (turn_ != 0.0f) {
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    for (Vec2 c : corners) {
      Vec2 r = c.Rotated(turn_);
      lo = {std::min(lo.x, r.x), std::min(lo.y, r.y)};
      hi = {std::max(hi.x, r.x), std::max(hi.y, r.y)};
    }
  }
  lo = lo * zoom_ + shift_;
  hi = hi * zoom_ + shift_;
  pad *= zoom_;
  // Mirroring turns the right side into the left one, so the ends change places. Rows count
  // downwards from the top, so below y0 comes from hi.y.
  float X0 = mirror_ ? -hi.x : lo.x, X1 = mirror_ ? -lo.x : hi.x;
  x0 = std::max(0, PixelIndex(std::floor((X0 - pad - ox_) * ppu_)));
  x1 = std::min(bitmap_.width() - 1, PixelIndex(std::ceil((X1 + pad - ox_) * ppu_)));
  y0 = std::max(0, PixelIndex(std::floor((top_ - hi.y - pad) * ppu_)));
  y1 = std::min(bitmap_.height() - 1, PixelIndex(std::ceil((top_ - lo.y + pad) * ppu_)));
}

namespace {
// Alpha sits in the top byte, then red, green and blue. Channels are clamped and rounded to the
// nearest step: 0.5 becomes 128.
inline uint32_t Pack(float r, float g, float b, float a) {
  auto byte = [](float v) { return uint32_t(Clamp01(v) * 255.0f + 0.5f); };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// Source-over of a straight colour with a coverage, with a cheap path for opaque writes.
inline void Put(Bitmap& b, int x, int y, Color c, float cover) {
  float sa = c.a * cover;
  if (sa <= 0.0f) return;
  if (sa >= 0.999f) {
    b.Set(x, y, Pack(c.r, c.g, c.b, 1.0f));
    return;
  }
  uint32_t v = b.At(x, y);
  // A clear pixel takes the colour as it is. Its stored colour must not be mixed in, since it has
  // no meaning at alpha 0.
  if ((v >> 24) == 0) {
    b.Set(x, y, Pack(c.r, c.g, c.b, sa));
    return;
  }
  float da = float(v >> 24) / 255.0f;
  float dr = float((v >> 16) & 0xff) / 255.0f, dg = float((v >> 8) & 0xff) / 255.0f,
        db = float(v & 0xff) / 255.0f;
  // Colours are stored without alpha multiplied in, so each is weighted by its share and divided
  // by the new alpha. Half coverage over a half-opaque pixel gives oa = 0.75 and k = 0.25: two
  // thirds new colour, one third old.
  float oa = sa + da * (1.0f - sa);
  float k = da * (1.0f - sa);
  b.Set(x, y,
        Pack((c.r * sa + dr * k) / oa, (c.g * sa + dg * k) / oa, (c.b * sa + db * k) / oa, oa));
}
}  // namespace

// Walks the pixels of a shape's box, evaluating the distance only where it matters: far
// outside (beyond `outside` pixels) whole runs are skipped, far inside (beyond `inside`
// pixels) runs go to `interior` without a distance, and the band between goes to `edge`
// with the distance in pixels. The distances are bounds, so a run is as long as the distance
// says nothing can change within it.
template <class Edge, class Interior>
void Canvas::Walk(const Shape& s, float padUnits, float outside, float inside, Edge&& edge,
                  Interior&& interior) {
  if (s.empty() || dry_) return;
  int x0, y0, x1, y1;
  // Two extra pixels around the box leave room for the soft edge.
  PixelRange(s.lo(), s.hi(), padUnits + 2.0f / aa(), x0, y0, x1, y1);
  const float k = aa();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1;) {
      Vec2 p = ToUnit(x, y);
      float d = s(p) * k;
      if (d > outside) {
        x += SkipLength(d - outside);
        continue;
      }
      if (d < -inside) {
        // The run starts at x itself and stops at the end of the row. Its pixels still get their
        // own positions, since an ink may vary from place to place, but no distance is evaluated
        // for them.
        int end = std::min(x1 + 1, x + SkipLength(-d - inside));
        interior(x, y, p);
        for (++x; x < end; ++x) interior(x, y, ToUnit(x, y));
        continue;
      }
      edge(x, y, p, d);
      ++x;
    }
}

// Coverage is 0.5 - d: a pixel centred on the outline is half covered, and half a pixel to either
// side it is clear or full. The band of 0.5 passed to Walk is exactly where that value lies
// between 0 and 1.
void Canvas::Fill(const Shape& s, const Ink& ink, float alpha) {
  Walk(
      s, 0.0f, 0.5f, 0.5f,
      [&](int x, int y, Vec2 p, float d) {
        Put(bitmap_, x, y, ink.At(p), Clamp01(0.5f - d) * alpha);
      },
      [&](int x, int y, Vec2 p) { Put(bitmap_, x, y, ink.At(p), alpha); });
}

void Canvas::FillClipped(const Shape& s, const Shape& clip, const Ink& ink, float alpha) {
  Shape both = Intersect(s, clip);
  const float k = aa();
  Walk(
      both, 0.0f, 0.5f, 0.5f,
      [&](int x, int y, Vec2 p, float) {
        // The intersection decides where to walk, while the two coverages are taken separately and
        // multiplied, so both edges stay soft where they cross.
        float cover = Clamp01(0.5f - s(p) * k) * Clamp01(0.5f - clip(p) * k);
        Put(bitmap_, x, y, ink.At(p), cover * alpha);
      },
      [&](int x, int y, Vec2 p) { Put(bitmap_, x, y, ink.At(p), alpha); });
}

void Canvas::Stroke(const Shape& s, float width, const Ink& ink, float alpha) {
  // The line is centred on the outline. With a half width of 2 pixels it is solid up to 1.5 pixels
  // from the outline and gone at 2.5; the interior beyond that is walked without painting.
  float half = width * 0.5f * aa();
  Walk(
      s, width * 0.5f, half + 0.5f, half + 0.5f,
      [&](int x, int y, Vec2 p, float d) {
        Put(bitmap_, x, y, ink.At(p), Clamp01(0.5f - (std::fabs(d) - half)) * alpha);
      },
      [](int, int, Vec2) {});
}

// Samples a shape's distance (in pixels) at every pixel of a box: exactly near the edge, and
// as bounds (right in sign, never larger than the truth) where the distance allows a run to
// be skipped.
void Canvas::Sample(const Shape& s, int x0, int y0, int x1, int y1, float outside, float inside,
                    std::vector<float>& out, float visible) {
  const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
  // Cells never sampled stay "far outside", which is all that a skipped outside run needs.
  out.assign(size_t(gw) * size_t(gh), 1e9f);
  // A row starts with its first column past the end and its last at -1, so a row the shape does
  // not reach gives an empty loop in PaintImpl.
  rowFirst_.assign(size_t(gh), gw);
  rowLast_.assign(size_t(gh), -1);
  const float k = aa();
  for (int y = y0; y <= y1; ++y) {
    float* row = out.data() + size_t(y - y0) * gw;
    int& first = rowFirst_[size_t(y - y0)];
    int& last = rowLast_[size_t(y - y0)];
    for (int x = x0; x <= x1;) {
      float d = s(ToUnit(x, y)) * k;
      row[x - x0] = d;
      if (d > outside) {
        x += SkipLength(d - outside);
        continue;
      }
      if (d < visible) {
        first = std::min(first, x - x0);
        last = std::max(last, x - x0);
      }
      if (d < -inside) {
        int n = SkipLength(-d - inside);
        int end = std::min(x1, x + n - 1);
        // Each cell is one pixel nearer to a possible edge than the one before, so the bound rises
        // by 1 per pixel. With d = -11 and inside = 1 the run is 9 long and ends at -3, still
        // clearly inside.
        for (int j = x + 1; j <= end; ++j) row[j - x0] = d + float(j - x);
        // Only the run's first pixel went through the visible test above, so the stretch is
        // extended to its end here.
        last = std::max(last, end - x0);
        x += n;
      } else {
        ++x;
      }
    }
  }
}

// Cel shading in two passes: the shape's distance is sampled once per pixel (exactly only in a
// thin band around its edge, bounds elsewhere), then each pixel looks up the distances at its
// shadow and highlight offsets in that grid instead of evaluating the shape again.
void Canvas::PaintImpl(const Shape& s, const Cel& cel, const Shape* clip) {
  if (s.empty() || dry_) return;
  const float k = aa();
  const float lw = cel.lineWidth * k;
  const float depthS = cel.shadowDepth * k, depthL = cel.lightDepth * k;
  // The grid has to reach beyond the line and also as far as the shadow and highlight lookups may
  // step.
  float pad = cel.lineWidth + std::max(cel.shadowDepth, cel.lightDepth);
  int x0, y0, x1, y1;
  PixelRange(s.lo(), s.hi(), pad + 2.0f / k, x0, y0, x1, y1);
  if (x1 < x0 || y1 < y0) return;
  const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
  if (clip) {
    // The clip goes first: Sample overwrites rowFirst_ and rowLast_, so its stretches are swapped
    // away before the shape is sampled. Swapping reuses the memory between paints.
    Sample(*clip, x0, y0, x1, y1, 0.75f, 0.75f, clipGrid_, 0.5f);
    clipFirst_.swap(rowFirst_);
    clipLast_.swap(rowLast_);
  }
  // The line lies outside the outline, so pixels count as visible up to the line's width plus half
  // a pixel.
  Sample(s, x0, y0, x1, y1, lw + 0.75f, 1.0f, grid_, lw + 0.5f);
  // Reads the grid between pixels by blending the four around the point. A point off the grid
  // counts as far outside, which means full shadow or full light for the pixel asking.
  auto lookup = [&](float gx, float gy) {
    if (gx < 0 || gy < 0 || gx > gw - 1 || gy > gh - 1) return 1e9f;
    int i = std::min(int(gx), gw - 2), j = std::min(int(gy), gh - 2);
    if (gw < 2 || gh < 2) return grid_[size_t(j) * gw + i];
    float tx = gx - i, ty = gy - j;
    const float* g = grid_.data() + size_t(j) * gw + i;
    float a = g[0] + (g[1] - g[0]) * tx, b = g[gw] + (g[gw + 1] - g[gw]) * tx;
    return a + (b - a) * ty;
  };
  Vec2 offS = PixelDelta(light_ * cel.shadowDepth), offL = PixelDelta(light_ * cel.lightDepth);
  const float deep = std::max(depthS, depthL) + cel.soft + 1.0f;
  float yLo = s.lo().y, yHi = s.hi().y;
  for (int y = y0; y <= y1; ++y) {
    const float* row = grid_.data() + size_t(y - y0) * gw;
    // Only the stretch of the row that the shape (and the clip) reaches.
    int a = rowFirst_[size_t(y - y0)], b = rowLast_[size_t(y - y0)];
    if (clip) {
      a = std::max(a, clipFirst_[size_t(y - y0)]);
      b = std::min(b, clipLast_[size_t(y - y0)]);
    }
    for (int x = x0 + a; x <= x0 + b; ++x) {
      float gx = float(x - x0), gy = float(y - y0);
      float d = row[x - x0];
      // The shape grown by the line's width; inner, further down, is the shape alone. The
      // difference between them is the line.
      float outer = Clamp01(0.5f - (d - lw));
      if (outer <= 0.0f) continue;
      float clipCover = 1.0f;
      if (clip) {
        clipCover = Clamp01(0.5f - clipGrid_[size_t(y - y0) * gw + (x - x0)]);
        if (clipCover <= 0.0f) continue;
      }
      float inner = Clamp01(0.5f - d);
      Color c = cel.base;
      if (cel.topLift > 0.0f) {
        Vec2 p = ToUnit(x, y);
        // Lightens gradually from the bottom to the top of the shape's box, reaching topLift at
        // the top.
        c = Mix(c, cel.light, cel.topLift * Clamp01((p.y - yLo) / (yHi - yLo)));
      }
      // Deeper inside than the shadow and light reach, the base tone is all there is.
      if (inner > 0.0f && d > -deep) {
        float sh = 0.0f;
        if (depthS > 0.0f) {
          // The shadow: inside the shape but outside its copy moved towards the light.
          float ds = lookup(gx - offS.x, gy - offS.y);
          // Two pixels in from the edge facing away from the light, with a depth of 6, the lookup
          // lands about 4 pixels outside, so the shadow is full. The tone changes over cel.soft
          // pixels around the shadow's border, so soft must be above 0.
          sh = Clamp01(0.5f + ds / cel.soft) * cel.shadowAlpha;
          c = Mix(c, cel.shadow, sh);
        }
        if (depthL > 0.0f) {
          // The reverse test: a pixel is lit when the point a little towards the light is already
          // outside. The factor 1 - sh keeps the highlight out of the shadow.
          float dl = lookup(gx + offL.x, gy + offL.y);
          float li = Clamp01(0.5f + dl / cel.soft) * cel.lightAlpha * (1.0f - sh);
          c = Mix(c, cel.light, li);
        }
      }
      float alpha = inner;
      if (lw > 0.0f) {
        // Line and fill are mixed first and written in one go, so no seam of the background shows
        // between them. On the outline inner is 0.5 and outer 1 for a line at least a pixel wide,
        // giving half of each.
        c = Mix(cel.line, c, inner / outer);
        alpha = outer;
      }
      Put(bitmap_, x, y, c, alpha * clipCover);
    }
  }
}

void Canvas::Paint(const Shape& s, const Cel& cel) { PaintImpl(s, cel, nullptr); }

void Canvas::PaintClipped(const Shape& s, const Shape& clip, const Cel& cel) {
  PaintImpl(s, cel, &clip);
}

// Unlike the shape methods this takes a raw pixel position, so it checks the borders itself.
void Canvas::Blend(int px, int py, Color c, float cover) {
  if (dry_ || px < 0 || py < 0 || px >= bitmap_.width() || py >= bitmap_.height()) return;
  Put(bitmap_, px, py, c, cover);
}

// Converts a direction, not a position, so the shift is left out. y changes sign because rows
// count downwards.
Vec2 Canvas::PixelDelta(Vec2 v) const {
  Vec2 c = (turn_ == 0.0f ? v : v.Rotated(turn_)) * (zoom_ * ppu_);
  return {mirror_ ? -c.x : c.x, -c.y};
}

void Canvas::Glow(Vec2 c, float r, Color inner, float falloff) {
  Shape disc = Circle(c, r);
  // The huge inside limit sends each pixel through the edge callback, because the strength depends
  // on its own distance from the centre.
  Walk(
      disc, 0.0f, 0.0f, 1e9f,
      [&](int x, int y, Vec2 p, float) {
        float t = Vec2::Distance(p, c) / r;
        if (t >= 1.0f) return;
        Put(bitmap_, x, y, inner,
            falloff == 2.0f ? (1 - t) * (1 - t) : std::pow(1.0f - t, falloff));
      },
      [](int, int, Vec2) {});
}

void Canvas::Aura(const Shape& s, float radius, Color c) {
  float r = radius * aa();
  // Full colour throughout the shape and a squared fade outside it: halfway to the radius it is
  // 0.25. The inside limit of 0 lets the interior be filled in runs.
  Walk(
      s, radius, r, 0.0f,
      [&](int x, int y, Vec2, float d) {
        float t = d <= 0.0f ? 1.0f : 1.0f - d / r;
        Put(bitmap_, x, y, c, t * t);
      },
      [&](int x, int y, Vec2) { Put(bitmap_, x, y, c, 1.0f); });
}

void Canvas::Tint(const Shape& s, Color tint, float amount) {
  auto tintAt = [&](int x, int y, float cover) {
    cover *= amount * tint.a;
    if (cover <= 0.0f) return;
    uint32_t v = bitmap_.At(x, y);
    // Clear pixels stay clear; the tint recolours what is already painted and does not add to its
    // outline.
    if ((v >> 24) == 0) return;
    Color old = bitmap_.ColorAt(x, y);
    Color mixed = Mix(old, tint, cover);
    // The alpha byte is copied from the old pixel bit for bit, so repeated tints cannot wear it
    // down through rounding.
    bitmap_.Set(x, y, (v & 0xff000000u) | (Pack(mixed.r, mixed.g, mixed.b, 0.0f) & 0xffffffu));
  };
  Walk(
      s, 0.0f, 0.5f, 0.5f, [&](int x, int y, Vec2, float d) { tintAt(x, y, Clamp01(0.5f - d)); },
      [&](int x, int y, Vec2) { tintAt(x, y, 1.0f); });
}

// Samples a shape once into a grid and returns a shape that reads the grid instead, which pays off
// when a costly shape is evaluated many times. Accuracy is limited to the grid's spacing, and
// reach must cover the largest distance at which exact values are wanted.
Shape Canvas::Bake(const Shape& s, float reach, float stepPixels) const {
  if (s.empty() || dry_) return s;  // nothing is painted with it
  // The grid follows the drawing's axes at the canvas's pixel spacing (or a multiple: distance
  // fields interpolate well); runs far from the edge hold bounds, as when painting.
  float step = stepPixels / aa();
  Vec2 lo = s.lo() - Vec2{reach, reach}, hi = s.hi() + Vec2{reach, reach};
  int nx = int(std::ceil((hi.x - lo.x) / step)) + 2, ny = int(std::ceil((hi.y - lo.y) / step)) + 2;
  auto grid = std::make_shared<std::vector<float>>(size_t(nx) * size_t(ny));
  // Exact within `reach` of the edge (where a grown or shrunk copy may look); farther out a
  // skipped run holds "at least reach away" on the right side, which is all it can be used for.
  const float band = std::max(2.0f, reach / step);
  for (int j = 0; j < ny; ++j) {
    float* row = grid->data() + size_t(j) * nx;
    for (int i = 0; i < nx;) {
      float d = s(lo + Vec2{i * step, j * step}) / step;
      row[i] = d * step;
      float a = std::fabs(d);
      int n = a > band ? SkipLength(a - band) : 1;
      // Skipped cells are filled with bounds that fall by one step per cell but not below the
      // band. With a band of 2 and d = 10, n is 7 and the six cells after the first hold 9 down to
      // 4.
      for (int t = 1; t < n && i + t < nx; ++t)
        row[i + t] = (d > 0 ? std::max(band, d - t) : std::min(-band, d + t)) * step;
      i += n;
    }
  }
  return Shape(s.lo(), s.hi(), [grid, lo, step, nx, ny, reach](Vec2 p) {
    float fx = (p.x - lo.x) / step, fy = (p.y - lo.y) / step;
    // The margin keeps i + 1 and j + 1 within the grid for the blend below.
    if (fx < 0 || fy < 0 || fx > nx - 1.001f || fy > ny - 1.001f) {
      // Outside the sampled band: at least the band's width away.
      float dx = std::max({-fx, fx - (nx - 1), 0.0f}) * step;
      float dy = std::max({-fy, fy - (ny - 1), 0.0f}) * step;
      return reach + std::sqrt(dx * dx + dy * dy);
    }
    int i = int(fx), j = int(fy);
    float tx = fx - i, ty = fy - j;
    const float* g = grid->data() + size_t(j) * nx + i;
    float a = g[0] + (g[1] - g[0]) * tx, b = g[nx] + (g[nx + 1] - g[nx]) * tx;
    return a + (b - a) * ty;
  });
}

// Gives clear pixels next to visible ones the neighbour's colour (alpha stays 0), so filtered
// scaling pulls no dark fringe into the edges. In place: only clear pixels change, and only
// visible pixels are read.
void Bleed(Bitmap& b) {
  const int w = b.width(), h = b.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (b.At(x, y) >> 24) continue;
      uint32_t n = 0;
      if (x > 0 && (b.At(x - 1, y) >> 24))
        n = b.At(x - 1, y);
      else if (x + 1 < w && (b.At(x + 1, y) >> 24))
        n = b.At(x + 1, y);
      else if (y > 0 && (b.At(x, y - 1) >> 24))
        n = b.At(x, y - 1);
      else if (y + 1 < h && (b.At(x, y + 1) >> 24))
        n = b.At(x, y + 1);
      // Alpha stays 0, so this pixel is not taken as a source by the next one, and the colour
      // spreads by a single pixel.
      if (n) b.Set(x, y, n & 0x00ffffffu);
    }
}

// Takes over the canvas's bitmap, so the canvas is not to be drawn on afterwards. From a dry
// canvas the piece has the right size and pivot but no pixels, which is what registering ahead of
// painting needs.
Piece Finish(std::string name, Canvas&& c) {
  Piece p;
  p.name = std::move(name);
  p.ppu = c.ppu();
  p.pivot = c.pivot();
  p.width = c.width();
  p.height = c.height();
  p.bitmap = std::move(c.bitmap());
  if (!c.dry()) Bleed(p.bitmap);
  return p;
}

void Emit(const Sink& sink, std::string name, Canvas&& c) {
  sink(Finish(std::move(name), std::move(c)));
}

void EmitSliced(const Sink& sink, std::string name, Canvas&& c, float border) {
  Piece p = Finish(std::move(name), std::move(c));
  p.border = {border, border, border, border};
  sink(std::move(p));
}

void RegisterPiece(Piece&& p) {
  engine::Sprite* s = engine::Sprites::Add(std::move(p.name), std::move(p.bitmap), p.ppu, p.pivot);
  s->border(p.border);
}

// Either paints and registers at once, or runs draw dry to register sizes and leaves the pixels to
// a callback that runs draw again. In that case draw must be repeatable and emit the same names
// and sizes each time, since the second run finds its sprites by name.
void RegisterPictures(std::function<void(const Sink&)> draw) {
  if (!engine::Sprites::paintWhenDrawn()) {
    draw(RegisterPiece);
    return;
  }
  // draw is captured by copy, as the callback may run after this function has returned. All the
  // sprites of one call share this painting, so a single run fills them all.
  auto painting = std::make_shared<engine::SpritePainting>([draw] {
    draw([](Piece&& p) {
      if (engine::Sprite* s = engine::Sprites::Find(p.name)) s->Paint(std::move(p.bitmap));
    });
  });
  // Lasts until the function returns. The painting callback runs draw without this guard, so its
  // canvases get real pixels.
  DryRun dry;
  draw([&painting](Piece&& p) {
    engine::Sprite* s =
        engine::Sprites::AddWaiting(std::move(p.name), p.width, p.height, p.ppu, p.pivot, painting);
    s->border(p.border);
  });
}

// ---------------------------------------------------------------------------------------------
// Letters

namespace {
// A letter as centre lines without thickness, with y from 0 at the foot to 1 at the top. Glyph
// adds the thickness.
struct GlyphDef {
  float width;  // of the centre lines, in letter heights
  std::vector<std::vector<Vec2>> strokes;
  std::vector<Vec2> dots;
};

// Joins point lists into one stroke, so a straight part and an arc are connected without a gap.
std::vector<Vec2> Cat(std::initializer_list<std::vector<Vec2>> parts) {
  std::vector<Vec2> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Covers capitals, digits and a few signs. Any other character, such as a space or a small letter,
// has no strokes and takes up 0.4 of the height.
GlyphDef Def(char ch) {
  using V = std::vector<Vec2>;
  auto arc = [](Vec2 c, Vec2 r, float a0, float a1) { return ArcPoints(c, r, a0, a1, 14); };
  switch (ch) {
    case 'A':
      return {0.66f, {V{{0, 0}, {0.33f, 1}, {0.66f, 0}}, V{{0.15f, 0.36f}, {0.51f, 0.36f}}}, {}};
    case 'B':
      return {0.56f,
              {V{{0, 0}, {0, 1}},
               Cat({V{{0, 1}}, arc({0.28f, 0.76f}, {0.25f, 0.24f}, 90, -90), V{{0, 0.52f}}}),
               Cat({V{{0, 0.52f}}, arc({0.30f, 0.26f}, {0.27f, 0.26f}, 90, -90), V{{0, 0}}})},
              {}};
    case 'C':
      return {0.62f, {arc({0.36f, 0.5f}, {0.36f, 0.5f}, 48, 312)}, {}};
    case 'D':
      return {0.62f,
              {V{{0, 0}, {0, 1}},
               Cat({V{{0, 1}, {0.16f, 1}}, arc({0.16f, 0.5f}, {0.46f, 0.5f}, 90, -90), V{{0, 0}}})},
              {}};
    case 'E':
      return {0.5f, {V{{0.5f, 1}, {0, 1}, {0, 0}, {0.5f, 0}}, V{{0, 0.5f}, {0.4f, 0.5f}}}, {}};
    case 'F':
      return {0.5f, {V{{0.5f, 1}, {0, 1}, {0, 0}}, V{{0, 0.5f}, {0.4f, 0.5f}}}, {}};
    case 'G':
      return {0.66f,
              {Cat({arc({0.36f, 0.5f}, {0.36f, 0.5f}, 50, 340)}),
               V{{0.4f, 0.42f}, {0.7f, 0.42f}, {0.7f, 0.16f}}},
              {}};
    case 'H':
      return {
          0.58f, {V{{0, 0}, {0, 1}}, V{{0.58f, 0}, {0.58f, 1}}, V{{0, 0.5f}, {0.58f, 0.5f}}}, {}};
    case 'I':
      // The width counts centre lines only, so a single upright has width 0; its thickness comes
      // from the stroke weight.
      return {0.0f, {V{{0, 0}, {0, 1}}}, {}};
    case 'J':
      return {0.5f, {Cat({V{{0.5f, 1}}, arc({0.25f, 0.3f}, {0.25f, 0.3f}, 0, -180)})}, {}};
    case 'K':
      return {
          0.56f, {V{{0, 0}, {0, 1}}, V{{0.56f, 1}, {0, 0.42f}}, V{{0.17f, 0.57f}, {0.58f, 0}}}, {}};
    case 'L':
      return {0.48f, {V{{0, 1}, {0, 0}, {0.48f, 0}}}, {}};
    case 'M':
      return {0.78f, {V{{0, 0}, {0, 1}, {0.39f, 0.4f}, {0.78f, 1}, {0.78f, 0}}}, {}};
    case 'N':
      return {0.6f, {V{{0, 0}, {0, 1}, {0.6f, 0}, {0.6f, 1}}}, {}};
    case 'O':
      return {0.7f, {arc({0.35f, 0.5f}, {0.35f, 0.5f}, 0, 360)}, {}};
    case 'P':
      return {0.56f,
              {V{{0, 0}, {0, 1}},
               Cat({V{{0, 1}}, arc({0.3f, 0.74f}, {0.26f, 0.26f}, 90, -90), V{{0, 0.48f}}})},
              {}};
    case 'Q':
      return {0.7f,
              {arc({0.35f, 0.5f}, {0.35f, 0.5f}, 0, 360), V{{0.46f, 0.24f}, {0.74f, -0.04f}}},
              {}};
    case 'R':
      return {0.58f,
              {V{{0, 0}, {0, 1}},
               Cat({V{{0, 1}}, arc({0.3f, 0.74f}, {0.26f, 0.26f}, 90, -90), V{{0, 0.48f}}}),
               V{{0.24f, 0.48f}, {0.58f, 0}}},
              {}};
    case 'S':
      return {0.56f,
              {SmoothOpen({{0.54f, 0.86f},
                           {0.3f, 1.0f},
                           {0.04f, 0.84f},
                           {0.1f, 0.6f},
                           {0.44f, 0.42f},
                           {0.55f, 0.18f},
                           {0.28f, 0.0f},
                           {0.02f, 0.14f}},
                          5)},
              {}};
    case 'T':
      return {0.6f, {V{{0, 1}, {0.6f, 1}}, V{{0.3f, 1}, {0.3f, 0}}}, {}};
    case 'U':
      return {
          0.6f, {Cat({V{{0, 1}}, arc({0.3f, 0.32f}, {0.3f, 0.32f}, 180, 360), V{{0.6f, 1}}})}, {}};
    case 'V':
      return {0.64f, {V{{0, 1}, {0.32f, 0}, {0.64f, 1}}}, {}};
    case 'W':
      return {0.92f, {V{{0, 1}, {0.2f, 0}, {0.46f, 0.68f}, {0.72f, 0}, {0.92f, 1}}}, {}};
    case 'X':
      return {0.6f, {V{{0, 0}, {0.6f, 1}}, V{{0, 1}, {0.6f, 0}}}, {}};
    case 'Y':
      return {0.6f, {V{{0, 1}, {0.3f, 0.5f}, {0.6f, 1}}, V{{0.3f, 0.5f}, {0.3f, 0}}}, {}};
    case 'Z':
      return {0.58f, {V{{0, 1}, {0.58f, 1}, {0, 0}, {0.58f, 0}}}, {}};
    case '!':
      return {0.0f, {V{{0, 1}, {0, 0.36f}}}, {{0, 0.02f}}};
    case '0':
      return {0.56f, {arc({0.28f, 0.5f}, {0.28f, 0.5f}, 0, 360)}, {}};
    case '1':
      return {0.3f, {V{{0.04f, 0.8f}, {0.26f, 1}, {0.26f, 0}}}, {}};
    case '2':
      return {0.56f,
              {Cat({SmoothOpen(
                        {{0.02f, 0.78f}, {0.28f, 1.0f}, {0.54f, 0.78f}, {0.36f, 0.42f}, {0, 0}}, 5),
                    V{{0.56f, 0}}})},
              {}};
    case '3':
      return {0.54f,
              {Cat({arc({0.26f, 0.76f}, {0.26f, 0.24f}, 150, -90),
                    arc({0.26f, 0.26f}, {0.28f, 0.26f}, 90, -150)})},
              {}};
    case '4':
      return {0.56f, {V{{0.42f, 0}, {0.42f, 1}, {0, 0.32f}, {0.58f, 0.32f}}}, {}};
    case '5':
      return {0.54f,
              {Cat({V{{0.52f, 1}, {0.06f, 1}, {0.04f, 0.56f}},
                    arc({0.26f, 0.32f}, {0.28f, 0.32f}, 130, -150)})},
              {}};
    case '6':
      // The second arc goes from 180 to 540, a full turn that starts on the left, where the upper
      // arc ends, so the whole digit is one stroke.
      return {0.56f,
              {Cat({arc({0.3f, 0.7f}, {0.26f, 0.3f}, 60, 180),
                    arc({0.28f, 0.3f}, {0.28f, 0.3f}, 180, 540)})},
              {}};
    case '7':
      return {0.54f, {V{{0, 1}, {0.54f, 1}, {0.18f, 0}}}, {}};
    case '8':
      return {0.56f,
              {arc({0.28f, 0.76f}, {0.23f, 0.24f}, 0, 360),
               arc({0.28f, 0.26f}, {0.28f, 0.26f}, 0, 360)},
              {}};
    case '9':
      return {0.56f,
              {Cat({arc({0.28f, 0.7f}, {0.28f, 0.3f}, 0, 360),
                    arc({0.26f, 0.3f}, {0.3f, 0.7f}, 0, -60)})},
              {}};
    case '_':
      return {0.5f, {V{{0, 0}, {0.5f, 0}}}, {}};
    case '/':
      return {0.4f, {V{{0, 0}, {0.4f, 1}}}, {}};
    case '+':
      return {0.44f, {V{{0, 0.45f}, {0.44f, 0.45f}}, V{{0.22f, 0.23f}, {0.22f, 0.67f}}}, {}};
    case '-':
      return {0.36f, {V{{0, 0.45f}, {0.36f, 0.45f}}}, {}};
    default:
      return {0.4f, {}, {}};
  }
}
}  // namespace

// Leaves out the stroke's thickness; Word adds twice the half width for each letter.
float GlyphAdvance(char ch, float height) {
  GlyphDef d = Def(ch);
  return d.width * height;
}

Shape Glyph(char ch, Vec2 at, float height, float weight) {
  GlyphDef d = Def(ch);
  // Half the stroke's width. At height 1 and weight 0.1 the centre lines span 0.8, from 0.1 to
  // 0.9, and the strokes' outer edges reach 0 and 1. The point at is the lower left corner of that
  // box.
  float w = weight * height;
  // Centre lines sit inside the letter box so the strokes' outer edges touch it.
  float sy = (height - 2 * w);
  std::vector<Shape> parts;
  for (auto& stroke : d.strokes) {
    std::vector<Vec2> pts;
    for (Vec2 v : stroke) pts.push_back({at.x + w + v.x * height, at.y + w + v.y * sy});
    parts.push_back(Path(std::move(pts), w));
  }
  for (Vec2 v : d.dots)
    parts.push_back(Circle({at.x + w + v.x * height, at.y + w + v.y * sy}, w * 1.05f));
  return Union(std::move(parts));
}

Shape Word(const std::string& text, Vec2 centre, float height, float weight, float spacing,
           float* widthOut) {
  float total = 0;
  float w = weight * height;
  for (size_t i = 0; i < text.size(); ++i) {
    total += GlyphAdvance(text[i], height) + 2 * w;
    // Spacing goes between letters and not after the last, so the word is truly centred. For HI at
    // height 1, weight 0.1 and spacing 0.05: 0.58 + 0.2 + 0.05 + 0 + 0.2 = 1.03.
    if (i + 1 < text.size()) total += spacing * height;
  }
  if (widthOut) *widthOut = total;
  float x = centre.x - total * 0.5f;
  std::vector<Shape> parts;
  for (char ch : text) {
    // A space adds no shape but still moves x on. These steps must match the sum above, or the
    // word would drift off its centre.
    if (ch != ' ') parts.push_back(Glyph(ch, {x, centre.y - height * 0.5f}, height, weight));
    x += GlyphAdvance(ch, height) + 2 * w + spacing * height;
  }
  return Union(std::move(parts));
}

}  // namespace content::art
