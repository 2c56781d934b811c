#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Clamping first keeps the cast from wrapping; 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(mathf::Clamp01(v) * 255.0f)); }
uint32_t Pack(Color c) {
  return (uint32_t(ToByte(c.a)) << 24) | (uint32_t(ToByte(c.r)) << 16) |
         (uint32_t(ToByte(c.g)) << 8) | uint32_t(ToByte(c.b));
}
}  // namespace

Paint Paint::Linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p;
  p.kind = Kind::Linear;
  p.p0 = from;
  p.p1 = to;
  p.c0 = a;
  p.c1 = b;
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.p0 = centre;
  // The floor keeps the division in At finite for a zero or negative radius.
  p.radius = radius > 1e-4f ? radius : 1e-4f;
  p.c0 = inner;
  p.c1 = outer;
  return p;
}

Color Paint::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return c0;
    case Kind::Linear: {
      Vec2 d = p1 - p0;
      float len2 = d.SqrLength();
      // Projects p onto the gradient line as a fraction of its length: from (0,0) to (10,0), the
      // point (4,7) gives 40 / 100 = 0.4, so sideways distance has no effect. Coinciding ends give
      // c0 everywhere.
      float t = len2 > 1e-8f ? Vec2::Dot(p - p0, d) / len2 : 0.0f;
      return Color::Lerp(c0, c1, mathf::Clamp01(t));
    }
    case Kind::Radial:
      return Color::Lerp(c0, c1, mathf::Clamp01(Vec2::Distance(p, p0) / radius));
  }
  return c0;
}

namespace sdf {
float Circle(Vec2 p, Vec2 c, float r) { return Vec2::Distance(p, c) - r; }

// Measures from the box shrunk by the radius, then takes the radius off again, which rounds the
// corners. For a box from (0,0) to (10,10) with radius 2, the point (12,5) gives q = (4,-3), an
// outside length of 4 and a result of 2. The centre gives q = (-3,-3) and a result of -5.
float RoundRect(Vec2 p, Vec2 min, Vec2 max, float radius) {
  Vec2 centre = (min + max) * 0.5f;
  Vec2 half = (max - min) * 0.5f;
  // A radius above half the shorter side would turn the shrunken box inside out.
  radius = std::min({radius, half.x, half.y});
  Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.SqrLength();
  // Clamping to the ends makes the distance round there, which gives StrokePolyline its caps and
  // joins. A segment of no length acts as the point a.
  float h = len2 > 1e-8f ? mathf::Clamp01(Vec2::Dot(pa, ba) / len2) : 0.0f;
  return (pa - ba * h).Length();
}

// Keeps the smallest squared edge distance and takes one root at the end; fewer than three points
// count as infinitely far, so nothing is drawn.
float Polygon(Vec2 p, std::span<const Vec2> v) {
  if (v.size() < 3) return 1e9f;
  float d = Vec2::Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    float len2 = e.SqrLength();
    float h = len2 > 1e-8f ? mathf::Clamp01(Vec2::Dot(w, e) / len2) : 0.0f;
    Vec2 b = w - e * h;
    d = std::min(d, b.SqrLength());
    // Crossing count for the inside test (works for concave outlines too).
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips for each edge that spans the height of p on one side of it. The pairing of >= with <
    // counts a corner shared by two edges once, not twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return inside ? -std::sqrt(d) : std::sqrt(d);
}
}  // namespace sdf

Color Bitmap::ColorAt(int x, int y) const {
  uint32_t v = At(x, y);
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f,
          (v >> 24) / 255.0f};
}

void Bitmap::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = mathf::Clamp01(c.a * coverage);
  if (sa <= 0.0f) return;
  Color d = ColorAt(x, y);
  // Half-covered white over opaque black gives oa = 0.5 + 1 * 0.5 = 1 and channels of 0.5. Over a
  // fully transparent pixel oa equals sa, so the source colour comes through unchanged by whatever
  // colour was hidden there.
  float oa = sa + d.a * (1.0f - sa);
  if (oa <= 1e-6f) return;
  auto mix = [&](float s, float dst) { return (s * sa + dst * d.a * (1.0f - sa)) / oa; };
  Set(x, y, Pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa}));
}

// A negative halfWidth fills the shape; zero or more strokes its outline, with that much on each
// side. The box must hold the whole shape, stroke included, since pixels beyond it are not visited
// apart from a margin of one.
template <class F>
void Bitmap::Raster(Vec2 lo, Vec2 hi, const Paint& paint, F&& distance, float halfWidth) {
  int x0 = std::max(0, int(std::floor(lo.x - 1.0f)));
  int y0 = std::max(0, int(std::floor(lo.y - 1.0f)));
  int x1 = std::min(w_ - 1, int(std::ceil(hi.x + 1.0f)));
  int y1 = std::min(h_ - 1, int(std::ceil(hi.y + 1.0f)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float d = distance(p);
      // The absolute value makes inside and outside alike, so the band around the edge becomes the
      // new inside.
      if (halfWidth >= 0.0f) d = std::fabs(d) - halfWidth;
      // Coverage falls from 1 at half a pixel inside, through 0.5 on the edge, to 0 at half a
      // pixel outside.
      float cover = mathf::Clamp01(0.5f - d);
      if (cover > 0.0f) Blend(x, y, paint.At(p), cover);
    }
}

void Bitmap::FillCircle(Vec2 c, float r, const Paint& paint) {
  Raster(c - Vec2{r, r}, c + Vec2{r, r}, paint, [&](Vec2 p) { return sdf::Circle(p, c, r); });
}

void Bitmap::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint) {
  // Distance is taken in a space where the ellipse is a unit circle, then scaled by the smaller
  // radius, so it is an approximation. With radii 20 and 5, a point one pixel past the long end
  // reads (21 / 20 - 1) * 5 = 0.25, which makes the edge softer there.
  float rmin = std::max(1e-3f, std::min(radii.x, radii.y));
  Raster(c - radii, c + radii, paint, [&](Vec2 p) {
    Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    return (q.Length() - 1.0f) * rmin;
  });
}

void Bitmap::FillRoundRect(Vec2 min, Vec2 max, float radius, const Paint& paint) {
  Raster(min, max, paint, [&](Vec2 p) { return sdf::RoundRect(p, min, max, radius); });
}

namespace {
// An empty list leaves lo above hi, so the callers check for points first.
void Bounds(std::span<const Vec2> pts, Vec2& lo, Vec2& hi) {
  lo = {1e9f, 1e9f};
  hi = {-1e9f, -1e9f};
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}
}  // namespace

void Bitmap::FillPolygon(std::span<const Vec2> pts, const Paint& paint) {
  if (pts.size() < 3) return;
  Vec2 lo, hi;
  Bounds(pts, lo, hi);
  Raster(lo, hi, paint, [&](Vec2 p) { return sdf::Polygon(p, pts); });
}

void Bitmap::StrokePolyline(std::span<const Vec2> pts, float width, const Paint& paint) {
  if (pts.empty()) return;
  Vec2 lo, hi;
  Bounds(pts, lo, hi);
  float h = width * 0.5f;
  // Taking the nearest of all segments blends each pixel once, so a translucent line does not
  // darken where segments meet. A single point draws a dot. The distance is never negative before
  // h comes off, so this is a fill and needs no halfWidth.
  Raster(lo - Vec2{h, h}, hi + Vec2{h, h}, paint, [&](Vec2 p) {
    float d = Vec2::Distance(p, pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdf::Segment(p, pts[i - 1], pts[i]));
    return d - h;
  });
}

void Bitmap::StrokeCircle(Vec2 c, float r, float width, const Paint& paint) {
  float e = r + width;
  Raster(
      c - Vec2{e, e}, c + Vec2{e, e}, paint, [&](Vec2 p) { return sdf::Circle(p, c, r); },
      width * 0.5f);
}

void Bitmap::StrokeRoundRect(Vec2 min, Vec2 max, float radius, float width, const Paint& paint) {
  Vec2 e{width, width};
  Raster(
      min - e, max + e, paint, [&](Vec2 p) { return sdf::RoundRect(p, min, max, radius); },
      width * 0.5f);
}

void Bitmap::StrokePolygon(std::span<const Vec2> pts, float width, const Paint& paint) {
  if (pts.size() < 2) return;
  Vec2 lo, hi;
  Bounds(pts, lo, hi);
  Vec2 e{width, width};
  Raster(
      lo - e, hi + e, paint, [&](Vec2 p) { return sdf::Polygon(p, pts); }, width * 0.5f);
}

// An image without pixels counts as opaque.
bool Bitmap::Opaque() const {
  for (uint32_t p : px_)
    if ((p >> 24) != 0xff) return false;
  return true;
}

namespace {
struct Tap {
  int index;
  float weight;
};
// For each of n output pixels, the source pixels (0..sn-1) it takes and their weights: a tent
// one source pixel wide when growing (bilinear), one output pixel wide when shrinking.
void Taps(int sn, int n, bool mirror, std::vector<Tap>& taps, std::vector<int>& first) {
  taps.clear();
  // The taps of output pixel i run from first[i] up to first[i + 1], hence one entry more than
  // there are pixels.
  first.assign(size_t(n) + 1, 0);
  float scale = float(sn) / float(n);
  float radius = std::max(1.0f, scale);
  for (int i = 0; i < n; ++i) {
    first[size_t(i)] = int(taps.size());
    int o = mirror ? n - 1 - i : i;
    // Maps an output centre to a source index. Shrinking 4 pixels to 2 gives scale 2, radius 2 and
    // centre 0.5 for the first pixel: sources -1 to 2 weigh 0.25, 0.75, 0.75, 0.25, and dividing
    // by their sum of 2 makes the total 1.
    float centre = (float(o) + 0.5f) * scale - 0.5f;
    int lo = int(std::floor(centre - radius)) + 1, hi = int(std::ceil(centre + radius)) - 1;
    float sum = 0.0f;
    size_t start = taps.size();
    for (int j = lo; j <= hi; ++j) {
      float w = 1.0f - std::fabs(float(j) - centre) / radius;
      if (w <= 0.0f) continue;
      // Positions past the border repeat the edge pixel, so one index may appear twice; the
      // weights simply add up.
      taps.push_back({std::clamp(j, 0, sn - 1), w});
      sum += w;
    }
    if (sum <= 0.0f) {
      taps.push_back({std::clamp(int(std::lround(centre)), 0, sn - 1), 1.0f});
      sum = 1.0f;
    }
    for (size_t t = start; t < taps.size(); ++t) taps[t].weight /= sum;
  }
  first[size_t(n)] = int(taps.size());
}
}  // namespace

namespace {
// lround for the sums of CopyScaled, which are never negative: exact through a double.
inline uint32_t RoundByte(float v) {
  // Written as a negation so that NaN also ends as 0.
  if (!(v > 0.0f)) return 0;
  return uint32_t(std::min(255.0, double(v) + 0.5));
}
}  // namespace

void Bitmap::CopyScaled(const Bitmap& src, Rect from, Rect to, bool flipX, bool flipY, int firstRow,
                        int endRow) {
  // Keep both rectangles inside their images.
  from.w = std::min(from.w, src.w_ - from.x);
  from.h = std::min(from.h, src.h_ - from.y);
  if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
  // Working buffers kept from one scaling to the next: an image made in a frame (a newcomer's
  // picture at its drawn size) then needs no allocation of its own for them.
  struct Buffers {
    std::vector<Tap> xt, yt;
    std::vector<int> xf, yf, held;
    std::vector<float> rows, weights;
    std::vector<const float*> taps;
  };
  thread_local Buffers kept;
  // Plain references, not a structured binding: clang before 16 cannot capture those.
  auto &xt = kept.xt, &yt = kept.yt;
  auto &xf = kept.xf, &yf = kept.yf, &held = kept.held;
  auto &rows = kept.rows, &weights = kept.weights;
  auto& taps = kept.taps;
  Taps(from.w, to.w, flipX, xt, xf);
  Taps(from.h, to.h, flipY, yt, yf);
  // Source rows scaled across, premultiplied (r, g, b, a per pixel), kept only while the
  // output rows need them: the rows an output row takes follow each other, so a ring of as
  // many rows as the widest tap holds them all, and a big image never needs a buffer of its
  // whole height.
  int span = 1;
  for (int y = 0; y < to.h; ++y) {
    int lo = from.h, hi = -1;
    for (int t = yf[size_t(y)]; t < yf[size_t(y) + 1]; ++t)
      lo = std::min(lo, yt[size_t(t)].index), hi = std::max(hi, yt[size_t(t)].index);
    span = std::max(span, hi - lo + 1);
  }
  const int ring = std::min(from.h, span + 1);
  const size_t stride = size_t(to.w) * 4;
  rows.resize(stride * size_t(ring));
  held.assign(size_t(ring), -1);  // the source row in each slot
  auto row = [&](int y) -> const float* {
    float* out = &rows[size_t(y % ring) * stride];
    if (held[size_t(y % ring)] == y) return out;
    held[size_t(y % ring)] = y;
    const uint32_t* line = &src.px_[size_t(from.y + y) * src.w_ + from.x];
    for (int x = 0; x < to.w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int t = xf[size_t(x)]; t < xf[size_t(x) + 1]; ++t) {
        uint32_t p = line[xt[size_t(t)].index];
        float wa = xt[size_t(t)].weight * float(p >> 24);
        r += wa * float((p >> 16) & 0xff);
        g += wa * float((p >> 8) & 0xff);
        b += wa * float(p & 0xff);
        a += wa;
      }
      out[x * 4 + 0] = r;
      out[x * 4 + 1] = g;
      out[x * 4 + 2] = b;
      out[x * 4 + 3] = a;
    }
    return out;
  };
  // The output columns inside this image.
  const int x0 = std::max(0, -to.x), x1 = std::min(to.w, w_ - to.x);
  taps.resize(size_t(span) * 2 + 2);
  weights.resize(taps.size());
  for (int y = std::max(0, firstRow); y < std::min(to.h, endRow); ++y) {
    int dy = to.y + y;
    if (dy < 0 || dy >= h_ || x1 <= x0) continue;
    int n = yf[size_t(y) + 1] - yf[size_t(y)];
    if (size_t(n) > taps.size()) taps.resize(size_t(n)), weights.resize(size_t(n));
    for (int t = 0; t < n; ++t) {
      const Tap& tap = yt[size_t(yf[size_t(y)] + t)];
      taps[size_t(t)] = row(tap.index);
      weights[size_t(t)] = tap.weight;
    }
    // The row's start, indexed from the copy's left edge, which may lie left of the image.
    uint32_t* out = px_.data() + size_t(dy) * w_;
    for (int x = x0; x < x1; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int t = 0; t < n; ++t) {
        const float* p = taps[size_t(t)] + x * 4;
        float w = weights[size_t(t)];
        r += w * p[0];
        g += w * p[1];
        b += w * p[2];
        a += w * p[3];
      }
      uint32_t px = 0;
      if (a > 0.5f)
        px = RoundByte(a) << 24 | RoundByte(r / a) << 16 | RoundByte(g / a) << 8 | RoundByte(b / a);
      out[to.x + x] = px;
    }
  }
}

void Bitmap::Clear(Color c) { std::fill(px_.begin(), px_.end(), Pack(c)); }

void Bitmap::BleedEdges() {
  std::vector<uint32_t> out = px_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (At(x, y) >> 24) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
          uint32_t n = At(nx, ny);
          if (n >> 24) {
            // Alpha stays 0, so the picture looks the same and the pixel does not count as visible
            // for its neighbours: colour spreads by one pixel.
            out[size_t(y) * w_ + x] = n & 0x00ffffffu;
            dy = dx = 2;  // done with this pixel
          }
        }
    }
  px_.swap(out);
}

}  // namespace engine
