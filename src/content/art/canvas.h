#pragma once
// The drawing kit behind all of the battle's art: shapes as signed distances in world units,
// a canvas that maps them onto a bitmap around a pivot, and one cel-shaded fill (dark outline,
// base tone, shadow on the side away from the light, highlight rim on the side towards it)
// that every picture is made of, so the whole game shares one look.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace content::art {

using engine::Bitmap;
using engine::Color;
using engine::Vec2;

// ---------------------------------------------------------------------------------------------
// Colours

constexpr Color Hex(uint32_t rgb, float a = 1.0f) { return Color::Rgb(rgb, a); }
inline Color Mix(Color a, Color b, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// The shadow and highlight tones of a base colour: shadows lean to a cool violet, lights to a
// warm cream, as painted cel art does.
Color ShadowOf(Color c, float amount = 1.0f);
Color LightOf(Color c, float amount = 1.0f);
Color Darker(Color c, float k);   // k in 0..1: multiply towards black
Color Lighter(Color c, float k);  // k in 0..1: towards white

// Pixels per world unit of the battle's pictures: one to one on a 1080p screen, which shows
// 14 units of height.
inline constexpr float kPixelsPerUnit = 80.0f;

// The outline colour of everything.
inline constexpr Color kInk = Hex(0x2a1a22);

// ---------------------------------------------------------------------------------------------
// Deterministic scatter and noise: the art's own, so pictures are the same every run and the
// game's random numbers stay untouched.

struct Scatter {
  uint32_t state;
  explicit Scatter(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 8) / float(1u << 24); }
  int Int(int lo, int hiExclusive) {
    return hiExclusive <= lo ? lo : lo + int(Next() % uint32_t(hiExclusive - lo));
  }
  bool Chance(float p) { return Range(0, 1) < p; }
};

// Smooth value noise in about -1..1; fbm sums octaves.
float Noise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves = 3);

// ---------------------------------------------------------------------------------------------
// Shapes: a signed distance (negative inside) in world units, with a bounding box.

class Shape {
 public:
  using Fn = std::function<float(Vec2)>;
  Shape() = default;
  Shape(Vec2 lo, Vec2 hi, Fn fn) : lo_(lo), hi_(hi), fn_(std::move(fn)) {}
  float operator()(Vec2 p) const { return fn_(p); }
  Vec2 lo() const { return lo_; }
  Vec2 hi() const { return hi_; }
  bool empty() const { return !fn_; }

 private:
  Vec2 lo_, hi_;
  Fn fn_;
};

Shape Circle(Vec2 c, float r);
Shape Ellipse(Vec2 c, Vec2 radii, float rotationDeg = 0.0f);
Shape Box(Vec2 lo, Vec2 hi, float round = 0.0f);
Shape Poly(std::vector<Vec2> pts, float round = 0.0f);
// A segment with a radius at each end (a limb, a tapering blade).
Shape Capsule(Vec2 a, Vec2 b, float ra, float rb);
inline Shape Capsule(Vec2 a, Vec2 b, float r) { return Capsule(a, b, r, r); }
// A thick line through the points.
Shape Path(std::vector<Vec2> pts, float halfWidth);
// A stroke through the points whose radius changes from point to point (limbs, horns, plumes).
Shape TaperedPath(const std::vector<Vec2>& pts, const std::vector<float>& radii);
// A thick arc of radius R from angle a0 to a1 (degrees, counter-clockwise).
Shape Arc(Vec2 c, float R, float a0, float a1, float halfWidth);
// A smooth closed outline through control points (Catmull-Rom), as a polygon.
Shape Blob(const std::vector<Vec2>& ctrl, int stepsPerSpan = 6);
std::vector<Vec2> SmoothClosed(const std::vector<Vec2>& ctrl, int stepsPerSpan);
std::vector<Vec2> SmoothOpen(const std::vector<Vec2>& ctrl, int stepsPerSpan);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> parts);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (r > 0) or shrinks the shape.
Shape Grow(Shape s, float r);
Shape Moved(Shape s, Vec2 by);
Shape Rotated(Shape s, float deg, Vec2 about = {0, 0});
Shape ScaledX(Shape s, float k, float aboutX = 0.0f);
inline Shape operator|(Shape a, Shape b) { return Union(std::move(a), std::move(b)); }
inline Shape operator&(Shape a, Shape b) { return Intersect(std::move(a), std::move(b)); }
inline Shape operator-(Shape a, Shape b) { return Subtract(std::move(a), std::move(b)); }

// A cell shape (drawn around the origin) repeated on a grid over a box, every other row shifted
// by half a cell when staggered: mail rings, scales, bricks.
Shape Tiled(Shape cell, Vec2 lo, Vec2 hi, Vec2 spacing, bool stagger);

// Points on an ellipse arc, handy for bows and curves.
std::vector<Vec2> ArcPoints(Vec2 c, Vec2 radii, float a0, float a1, int steps);

// ---------------------------------------------------------------------------------------------
// Inks: how a fill is coloured (a colour, or a linear or radial gradient), here in world units.
using Ink = engine::Paint;

// ---------------------------------------------------------------------------------------------
// The cel style of one shape.

struct Cel {
  Color base;
  Color shadow, light;  // derived from base unless set with With...
  Color line = kInk;
  float lineWidth = 0.025f;   // world units, outside the shape
  float shadowDepth = 0.07f;  // how far the shadow reaches in from the far side
  float lightDepth = 0.035f;  // thickness of the highlight rim
  float lightAlpha = 0.75f;
  float shadowAlpha = 1.0f;
  float soft = 1.4f;     // pixels over which the tones meet
  float topLift = 0.0f;  // the top of the shape is lightened by this much (a soft gradient)

  explicit Cel(Color b) : base(b), shadow(ShadowOf(b)), light(LightOf(b)) {}
  Cel& Line(float w) {
    lineWidth = w;
    return *this;
  }
  Cel& LineColor(Color c) {
    line = c;
    return *this;
  }
  Cel& Depth(float shadowD, float lightD) {
    shadowDepth = shadowD;
    lightDepth = lightD;
    return *this;
  }
  Cel& Tones(Color s, Color l) {
    shadow = s;
    light = l;
    return *this;
  }
  Cel& Lift(float k) {
    topLift = k;
    return *this;
  }
  Cel& Flat() {
    shadowDepth = 0;
    lightDepth = 0;
    return *this;
  }
  Cel& Alpha(float shadowA, float lightA) {
    shadowAlpha = shadowA;
    lightAlpha = lightA;
    return *this;
  }
};

// ---------------------------------------------------------------------------------------------
// A picture being drawn: world-unit coordinates (y up) whose origin is the sprite's pivot.
// A mirrored canvas draws the same calls facing the other way (x negated), with the light still
// coming from the upper left of the picture.

class Canvas {
 public:
  Canvas(float pixelsPerUnit, Vec2 lo, Vec2 hi, bool mirror = false);

  float ppu() const { return ppu_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Made while a DryRun lives: it has its size but no pixels, and painting does nothing.
  bool dry() const { return dry_; }
  bool mirrored() const { return mirror_; }
  // Pivot in 0..1 from the bottom-left corner: where the origin lands.
  Vec2 pivot() const;
  // The unit direction towards the light, in drawing coordinates.
  Vec2 lightDir() const { return light_; }
  Bitmap& bitmap() { return bitmap_; }
  // Draws what follows turned by `deg` and scaled by k about the origin, then shifted (icons
  // made from a larger drawing). The light stays where it is on the picture.
  void Zoom(float k, Vec2 shift, float deg = 0.0f);

  void Fill(const Shape& s, const Ink& ink, float alpha = 1.0f);
  void FillClipped(const Shape& s, const Shape& clip, const Ink& ink, float alpha = 1.0f);
  // A band of the given width centred on the shape's edge.
  void Stroke(const Shape& s, float width, const Ink& ink, float alpha = 1.0f);
  void Paint(const Shape& s, const Cel& cel);
  // Cel fill whose tones are clipped to another shape (a part of a larger painted area).
  void PaintClipped(const Shape& s, const Shape& clip, const Cel& cel);
  // Soft radial glow (no outline): colour fades from the centre to r.
  void Glow(Vec2 c, float r, Color inner, float falloff = 2.0f);
  // A soft aura around a shape (and under it), fading out over `radius`.
  void Aura(const Shape& s, float radius, Color c);
  // Lightens or darkens what is already there inside a shape, keeping its alpha.
  void Tint(const Shape& s, Color c, float amount);

  // The shape's distances sampled once on this canvas's pixel grid (out to `reach` beyond its
  // edge): an expensive shape (letters, many parts) then costs a lookup per use.
  Shape Bake(const Shape& s, float reach, float stepPixels = 1.0f) const;

  // Source-over of one pixel (for custom passes such as terrain).
  void Blend(int px, int py, Color c, float cover);

  // Per-pixel access in drawing coordinates, for custom passes.
  Vec2 ToUnit(int px, int py) const {
    float X = ox_ + (float(px) + 0.5f) * invPpu_;
    Vec2 p{mirror_ ? -X : X, top_ - (float(py) + 0.5f) * invPpu_};
    if (plain_) return p;
    p = (p - shift_) / zoom_;
    return turn_ == 0.0f ? p : p.Rotated(-turn_);
  }
  void PixelRange(Vec2 lo, Vec2 hi, float pad, int& x0, int& y0, int& x1, int& y1) const;

 private:
  void PaintImpl(const Shape& s, const Cel& cel, const Shape* clip);
  Vec2 PixelDelta(Vec2 v) const;  // a drawing-space vector in pixels (y down)
  template <class Edge, class Interior>
  void Walk(const Shape& s, float padUnits, float outside, float inside, Edge&& edge,
            Interior&& interior);

  float ppu_, invPpu_;
  bool mirror_;
  float aa() const { return ppu_ * zoom_; }  // pixels per drawing unit
  float ox_, top_;                           // image-space left edge and top, in units
  Vec2 light_;
  bool plain_ = true;  // no zoom, turn or shift
  float zoom_ = 1.0f;
  float turn_ = 0.0f;
  Vec2 shift_;
  Vec2 baseLight_;
  // Samples a shape's distance (pixels) over a box of pixels and notes, per row, the stretch
  // where it is below `visible`.
  void Sample(const Shape& s, int x0, int y0, int x1, int y1, float outside, float inside,
              std::vector<float>& out, float visible);
  std::vector<float> grid_, clipGrid_;  // scratch distances of the shape being painted
  std::vector<int> rowFirst_, rowLast_, clipFirst_, clipLast_;
  int width_ = 0, height_ = 0;
  bool dry_ = false;
  Bitmap bitmap_;
};

// While one lives, new canvases are dry: the drawing code runs for the names, sizes, pivots
// and borders of its pictures and paints no pixel (art that waits to be painted until it is
// first drawn, see RegisterPictures).
class DryRun {
 public:
  DryRun();
  ~DryRun();
  DryRun(const DryRun&) = delete;
  DryRun& operator=(const DryRun&) = delete;
  static bool on();

 private:
  bool was_;
};

// ---------------------------------------------------------------------------------------------
// Finished pictures, handed to a sink that registers them or (in tests) keeps them.

struct Piece {
  std::string name;
  Bitmap bitmap;  // empty from a dry canvas
  int width = 0;  // pixels, also from a dry canvas
  int height = 0;
  float ppu = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  engine::Sprite::Border border;
};
using Sink = std::function<void(Piece&&)>;

// Ends a canvas into a piece (edges bled so filtering draws no dark fringe).
Piece Finish(std::string name, Canvas&& c);
void Emit(const Sink& sink, std::string name, Canvas&& c);
// The same for a picture drawn sliced, with the same border in pixels on every side.
void EmitSliced(const Sink& sink, std::string name, Canvas&& c, float border);

// Registers every picture `draw` makes as a sprite. When sprites may wait to be painted
// (engine::Sprites::paintWhenDrawn, headless runs), `draw` first runs dry for the sprites'
// sizes, and runs again to paint them all the first time one of them is drawn.
void RegisterPictures(std::function<void(const Sink&)> draw);
// A piece as a sprite, at once.
void RegisterPiece(Piece&& p);

// ---------------------------------------------------------------------------------------------
// Bold rounded letters for titles drawn into pictures (the logo, the headshot banner).
// Upper-case letters, digits and ! - + _ /; the box is `height` tall from `at` up.

float GlyphAdvance(char ch, float height);
Shape Glyph(char ch, Vec2 at, float height, float weight);
// Letters side by side, centred on `centre`; answers the width.
Shape Word(const std::string& text, Vec2 centre, float height, float weight, float spacing,
           float* width = nullptr);

}  // namespace content::art
