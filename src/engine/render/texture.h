#pragma once
// Pixel images and a small vector-shape rasterizer with anti-aliased edges. The game's art is
// drawn with these at start-up, then uploaded once as textures.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// How a shape is filled: one colour, or a linear or radial gradient (pixel coordinates).
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0, c1;
  Vec2 p0, p1;          // linear: from p0 (c0) to p1 (c1)
  float radius = 1.0f;  // radial: c0 at p0, c1 at radius

  Paint() = default;
  Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(Vec2 from, Color a, Vec2 to, Color b);
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
  Color At(Vec2 p) const;
};

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), 0u) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Pixel as 0xAARRGGBB.
  uint32_t At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void Set(int x, int y, uint32_t argb) { px_[size_t(y) * w_ + x] = argb; }
  const uint32_t* data() const { return px_.data(); }
  Color ColorAt(int x, int y) const;

  // Source-over blend of a colour with a coverage of 0..1.
  void Blend(int x, int y, Color c, float coverage);

  // Shapes, in pixel coordinates (x right, y down). Edges are anti-aliased over one pixel.
  void FillCircle(Vec2 centre, float r, const Paint& paint);
  void FillEllipse(Vec2 centre, Vec2 radii, const Paint& paint);
  void FillRoundRect(Vec2 min, Vec2 max, float radius, const Paint& paint);
  void FillPolygon(std::span<const Vec2> points, const Paint& paint);
  // Thick line through the points (round joins and caps).
  void StrokePolyline(std::span<const Vec2> points, float width, const Paint& paint);
  void StrokeCircle(Vec2 centre, float r, float width, const Paint& paint);
  void StrokeRoundRect(Vec2 min, Vec2 max, float radius, float width, const Paint& paint);
  void StrokePolygon(std::span<const Vec2> points, float width, const Paint& paint);
  void Clear(Color c);

  // Gives fully transparent pixels the colour of a visible neighbour, so that filtered
  // scaling does not pull dark fringes into soft edges.
  void BleedEdges();
  // True when no pixel lets anything through.
  bool Opaque() const;

  // Replaces the pixels of the rectangle (dx, dy, dw, dh) with the rectangle (sx, sy, sw, sh)
  // of src, scaled to fit (bilinear when growing, averaged over the covered pixels when
  // shrinking, mirrored on request) with premultiplied alpha, so soft edges stay clean. Only
  // the rows [firstRow, endRow) of `to` (counted from its top) when asked: an image made a band
  // at a time is the same as one made at once.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  void CopyScaled(const Bitmap& src, Rect from, Rect to, bool flipX = false, bool flipY = false,
                  int firstRow = 0, int endRow = std::numeric_limits<int>::max());

 private:
  // Calls cover(p) for each pixel centre in the box and blends paint with the coverage.
  template <class F>
  void Raster(Vec2 lo, Vec2 hi, const Paint& paint, F&& signedDistance, float halfWidth = -1.0f);

  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
};

// Signed distances (negative inside), exposed for tests and custom shapes.
namespace sdf {
float Circle(Vec2 p, Vec2 c, float r);
float RoundRect(Vec2 p, Vec2 min, Vec2 max, float radius);
float Polygon(Vec2 p, std::span<const Vec2> pts);
float Segment(Vec2 p, Vec2 a, Vec2 b);
}  // namespace sdf

}  // namespace engine
