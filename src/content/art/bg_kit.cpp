/*
 * Paints scenery for a 2D backdrop onto a Canvas: skies, terrain, plants, rocks and buildings.
 * Positions are in canvas units with y pointing up. Sky, Haze and FillTerrain walk the pixels
 * themselves, converting through ToUnit, and return at once on a dry canvas; the object painters
 * build Shapes, often joined so that they are painted as one, and hand them to Paint, Fill or
 * FillClipped. Nothing is kept between calls, and variation comes from a Scatter created from a
 * seed, so adding or reordering draws inside a function changes the look for existing seeds. Later
 * calls paint over earlier ones, so scenes are built from back to front.
 */
#include "content/art/bg_kit.h"

#include <algorithm>
#include <cmath>

namespace content::art::bg {

using engine::mathf::Clamp01;

// Stops must be non-empty and sorted from the highest y to the lowest. Rows above the first stop
// keep its colour and rows below the last take the last one's.
void Sky(Canvas& c, const std::vector<Stop>& stops, uint32_t seed) {
  if (c.dry()) return;
  const int w = c.width(), h = c.height();
  for (int py = 0; py < h; ++py) {
    float y = c.ToUnit(0, py).y;
    Color col = stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
      if (y <= stops[i - 1].y && y >= stops[i].y) {
        // Runs from 0 at the upper stop to 1 at the lower: with stops at 4 and 0, y = 3 gives 0.25
        // before easing. The floor avoids dividing by zero when two stops share a y, which is how
        // to get a hard edge.
        float t = (stops[i - 1].y - y) / std::max(1e-4f, stops[i - 1].y - stops[i].y);
        col = Mix(stops[i - 1].color, stops[i].color, engine::mathf::SmoothStep(t));
        break;
      }
      // Reached when the row lies below this stop; the loop goes on, so a lower pair can still
      // replace the colour, and past the last stop this value stands.
      if (y < stops[i].y) col = stops[i].color;
    }
    for (int px = 0; px < w; ++px) {
      // A whisper of noise keeps wide gradients from banding.
      uint32_t hsh = (uint32_t(px) * 73856093u) ^ (uint32_t(py) * 19349663u) ^ (seed * 83492791u);
      hsh = (hsh ^ (hsh >> 13)) * 1274126177u;
      // One hash byte becomes an offset within ±0.0025, less than one step of an 8-bit channel.
      // The same offset goes to all three channels, so the hue does not speckle.
      float n = (float((hsh >> 8) & 0xff) / 255.0f - 0.5f) / 200.0f;
      c.Blend(px, py, {col.r + n, col.g + n, col.b + n, 1.0f}, 1.0f);
    }
  }
}

// Paints from the outside in: the wide glow, a tighter and stronger one at 1.6 radii, then the
// disc on top. The disc's bright point sits up and to the left, matching the highlight on Moon.
void Sun(Canvas& c, Vec2 at, float r, Color core, Color glow, float glowRadius) {
  c.Glow(at, glowRadius, glow, 2.4f);
  c.Glow(at, r * 1.6f, glow.WithAlpha(std::min(1.0f, glow.a * 1.6f)), 1.5f);
  c.Fill(Circle(at, r), Ink::Radial(at + Vec2{-r * 0.2f, r * 0.2f}, r, Lighter(core, 0.6f), core));
}

void Moon(Canvas& c, Vec2 at, float r, Color glow) {
  c.Glow(at, r * 4.5f, glow, 2.2f);
  Shape disc = Circle(at, r);
  c.Fill(disc, Ink::Radial(at + Vec2{-r * 0.3f, r * 0.3f}, r * 1.3f, Hex(0xfffbe8), Hex(0xe8dcb8)));
  // The fixed seed gives every moon the same spots, scaled by r.
  Scatter rnd(77);
  for (int i = 0; i < 7; ++i) {
    Vec2 p = at + Vec2{rnd.Range(-0.6f, 0.6f), rnd.Range(-0.6f, 0.6f)} * r;
    // A spot centre can lie 0.85r from the middle (0.6r on both axes) and have a radius near 0.2r,
    // so it could cross the rim; clipping to the disc prevents that.
    c.FillClipped(Circle(p, r * rnd.Range(0.08f, 0.2f)), disc, Hex(0xcfc29a), 0.6f);
  }
  // Leaves a crescent of shade at the lower right. The subtracted circle is shifted about 0.29r to
  // the upper left, so its far edge falls near 0.73r and the crescent is about 0.27r thick at its
  // widest.
  c.FillClipped(Subtract(disc, Circle(at + Vec2{-r * 0.25f, r * 0.15f}, r * 1.02f)), disc,
                Hex(0xb8aa88), 0.5f);
}

void Stars(Canvas& c, Vec2 lo, Vec2 hi, int count, uint32_t seed, float fadeBelow) {
  Scatter rnd(seed);
  for (int i = 0; i < count; ++i) {
    Vec2 p{rnd.Range(lo.x, hi.x), rnd.Range(lo.y, hi.y)};
    // Stars fade in over the two units above fadeBelow: one unit above it, the first factor is 0.5
    // and the opacity lands between 0.25 and 0.5.
    float a = Clamp01((p.y - fadeBelow) / 2.0f) * rnd.Range(0.5f, 1.0f);
    // Skipped stars use fewer random draws than painted ones, so changing fadeBelow also moves the
    // stars that come later in the sequence. Count is therefore an upper limit.
    if (a <= 0.05f) continue;
    float s = rnd.Range(0.02f, 0.05f);
    if (rnd.Chance(0.12f)) {
      c.Glow(p, s * 5, Hex(0xdfe8ff, 0.5f * a));
      // Two thin crossed diamonds, each reaching 3s from the centre and 0.6s to the side, make a
      // four-pointed sparkle.
      c.Fill(Poly({p + Vec2{0, s * 3}, p + Vec2{s * 0.6f, 0}, p + Vec2{0, -s * 3},
                   p + Vec2{-s * 0.6f, 0}}),
             Hex(0xffffff), a);
      c.Fill(Poly({p + Vec2{s * 3, 0}, p + Vec2{0, s * 0.6f}, p + Vec2{-s * 3, 0},
                   p + Vec2{0, -s * 0.6f}}),
             Hex(0xffffff), a);
    } else {
      c.Fill(Circle(p, s), Hex(0xf4f0ff), a);
    }
  }
}

void Cloud(Canvas& c, Vec2 at, float size, Color base, Color shade, uint32_t seed, float alpha) {
  Scatter rnd(seed);
  std::vector<Shape> puffs;
  int n = 5;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / (n - 1) * 2 - 1;
    // The parabola makes the middle puff largest: 0.72 of size at t = 0 against 0.42 at the ends,
    // before the 15 percent variation.
    float r = size * (0.42f + 0.3f * (1 - t * t)) * rnd.Range(0.85f, 1.15f);
    puffs.push_back(
        Circle(at + Vec2{t * size * 1.1f, r * 0.35f + rnd.Range(-0.05f, 0.1f) * size}, r));
  }
  // Cuts the cloud flat just under its anchor. Even the smallest, highest puff reaches about 0.13
  // of size below it, past the cut at 0.08, so the whole underside is level. The other sides of
  // the box are far enough out to trim nothing.
  Shape cloud = Intersect(Union(std::move(puffs)),
                          Box(at - Vec2{size * 3, size * 0.08f}, at + Vec2{size * 3, size * 3}));
  Cel cel(base.WithAlpha(alpha));
  cel.Tones(shade.WithAlpha(alpha), Lighter(base, 0.6f).WithAlpha(alpha))
      .Line(size * 0.025f)
      .LineColor(Darker(shade, 0.15f).WithAlpha(0.55f * alpha))
      .Depth(size * 0.22f, size * 0.06f);
  c.Paint(cloud, cel);
}

// A horizontal band, strongest at y and gone at halfHeight above and below it. halfHeight must be
// greater than zero.
void Haze(Canvas& c, float y, float halfHeight, Color color) {
  if (c.dry()) return;
  const int w = c.width(), h = c.height();
  for (int py = 0; py < h; ++py) {
    float wy = c.ToUnit(0, py).y;
    float t = 1.0f - std::fabs(wy - y) / halfHeight;
    if (t <= 0) continue;
    // Eases both ends of the fade so the band shows no crease: t = 0.25 gives about 0.16, and t =
    // 0.5 gives 0.5.
    float a = t * t * (3 - 2 * t);
    for (int px = 0; px < w; ++px) c.Blend(px, py, color, a);
  }
}

// Fills everything below t.height(x), column by column, and blends the edge with what is already
// on the canvas, so the backdrop has to be painted first. The height function is called three
// times per column and should give the same answer for the same x.
void FillTerrain(Canvas& c, const Terrain& t) {
  if (c.dry()) return;
  const int w = c.width(), h = c.height();
  const float k = c.ppu();
  const float eps = 1.0f / k;
  for (int px = 0; px < w; ++px) {
    float x = c.ToUnit(px, 0).x;
    float top = t.height(x);
    float slope = (t.height(x + eps) - t.height(x - eps)) / (2 * eps);
    // Turns a vertical distance into one measured square to the slope. On a 45 degree slope the
    // factor is about 0.71; without it the outline and rim would look thicker on steep ground.
    float cosT = 1.0f / std::sqrt(1.0f + slope * slope);
    // First row that the terrain (with its line) can touch.
    float yTop = c.ToUnit(0, 0).y;
    // Skips the empty rows above the ground. Starting early costs only time, since those rows get
    // zero cover, but starting late would cut off the soft edge. Ground below the canvas gives a
    // start past h, and the column stays untouched.
    int start = std::max(0, int((yTop - top - t.lineWidth) * k) - 2);
    for (int py = start; py < h; ++py) {
      float y = c.ToUnit(px, py).y;
      float dist = (top - y) * cosT;  // inside distance to the edge, units
      // One-pixel antialiasing: a pixel centre on the edge gets 0.5, and one half a pixel outside
      // gets 0.
      float cover = Clamp01(0.5f + dist * k);
      if (cover <= 0.0f) continue;
      float depth = top - y;
      // The layers build up in a fixed order: gradient, cap, rim, grain, outline. Grain comes
      // before the outline so that the ink stays an even colour.
      Color col = Mix(t.top, t.bottom, depth / t.depth);
      if (t.cap.a > 0) {
        // The cap starts at an absolute height, not at a depth under the surface, so only ground
        // rising past capAbove gets it. Noise along x makes that boundary wander.
        float edge = t.capAbove + 0.12f * Noise(x * 3.0f, 0.5f, t.seed + 9) +
                     0.06f * Noise(x * 9.0f, 1.5f, t.seed);
        // Softens the lower boundary of the cap over two pixels, one on each side of the edge.
        float s = Clamp01((y - edge) * k * 0.5f + 0.5f);
        // The cap is lightest at the surface and reaches its plain colour a third of a unit down.
        if (s > 0) col = Mix(col, Mix(t.cap, Lighter(t.cap, 0.5f), Clamp01(1 - depth * 3)), s);
      }
      if (t.rim.a > 0) {
        // Full strength up to the inner side of the outline, then fading out across rimWidth. With
        // lineWidth 0.03 and rimWidth 0.1, a distance of 0.08 gives 0.5. rimWidth must not be zero
        // when the rim is visible.
        float r = Clamp01(1.0f - (dist - t.lineWidth) / t.rimWidth);
        if (r > 0) col = Mix(col, t.rim.WithAlpha(1), r * t.rim.a);
      }
      if (t.grain > 0) {
        float n = 0.6f * Noise(x * 7.0f, y * 7.0f, t.seed) +
                  0.4f * Noise(x * 23.0f, y * 23.0f, t.seed + 1);
        // Scaling the three channels together varies the brightness and keeps the hue.
        float g = 1.0f + t.grain * n;
        col = {col.r * g, col.g * g, col.b * g, col.a};
      }
      if (t.line.a > 0) {
        // The outline lies wholly inside the terrain's edge, so a wider line does not raise the
        // silhouette.
        float l = Clamp01((t.lineWidth - dist) * k + 0.5f);
        if (l > 0) col = Mix(col, t.line.WithAlpha(1), l * t.line.a);
      }
      c.Blend(px, py, col, cover);
      // Deep inside with nothing more to vary than the gradient: keep going cheaply.
    }
  }
}

// The weights add up to 1, so the result stays within amp of base. The 2.3 and 5.1 frequency
// ratios make the pattern repeat only after ten of the slowest waves.
float Waves(float x, float base, float amp, float freq, float phase) {
  return base + amp * (0.6f * std::sin(x * freq + phase) +
                       0.3f * std::sin(x * freq * 2.3f + phase * 1.7f) +
                       0.1f * std::sin(x * freq * 5.1f + phase * 2.9f));
}

// Sums four layers of folded noise, each at half the weight and 2.1 times the frequency of the one
// before, for sharp mountain crests.
float Ridged(float x, float base, float amp, float freq, uint32_t seed) {
  float sum = 0, a = 1, f = freq, norm = 0;
  for (int i = 0; i < 4; ++i) {
    // The fold turns each zero crossing of the noise into a peak, and squaring widens the valleys:
    // noise 0 gives 1, noise 0.5 gives 0.25.
    float n = 1.0f - std::fabs(Noise(x * f, 0.37f * i, seed + i));
    sum += a * n * n;
    norm += a;
    a *= 0.5f;
    f *= 2.1f;
  }
  // Dividing by the total weight, 1.875, keeps amp as the full peak height: noise of 0 in every
  // layer gives exactly base + amp.
  return base + amp * sum / norm;
}

// ------------------------------------------------------------------------------------------

void RoundTree(Canvas& c, Vec2 foot, float size, Color leaves, Color trunk, uint32_t seed,
               float line) {
  Scatter rnd(seed);
  Shape stem =
      Capsule(foot, foot + Vec2{rnd.Range(-0.05f, 0.05f), size * 0.7f}, size * 0.09f, size * 0.05f);
  // Stem and branch are joined before painting, so no outline crosses the fork. The crown goes on
  // afterwards and hides the top of the stem.
  c.Paint(stem | Capsule(foot + Vec2{0, size * 0.4f}, foot + Vec2{size * 0.25f, size * 0.62f},
                         size * 0.035f),
          Cel(trunk).Line(line).Depth(size * 0.06f, size * 0.02f));
  std::vector<Shape> puffs;
  Vec2 top = foot + Vec2{0, size * 0.95f};
  int n = 4 + rnd.Int(0, 3);
  for (int i = 0; i < n; ++i) {
    float a = rnd.Range(0, 6.2831853f);
    float d = rnd.Range(0.1f, 0.35f) * size;
    puffs.push_back(Circle(top + Vec2{std::cos(a) * d * 1.3f, std::sin(a) * d * 0.8f},
                           size * rnd.Range(0.3f, 0.42f)));
  }
  // This central puff fills the gap the random ones may leave. They are close and large enough to
  // overlap it, so the crown is a single piece.
  puffs.push_back(Circle(top, size * 0.42f));
  Shape crown = Union(std::move(puffs));
  c.Paint(crown, Cel(leaves).Line(line).Depth(size * 0.22f, size * 0.07f).Lift(0.15f));
  // A few leafy highlights.
  for (int i = 0; i < 3; ++i) {
    // Placed mostly up and to the left, the side the other highlights use.
    Vec2 p = top + Vec2{rnd.Range(-0.25f, 0.1f), rnd.Range(0.05f, 0.3f)} * size;
    c.FillClipped(Arc(p, size * 0.09f, 100, 170, size * 0.018f), crown, LightOf(leaves, 1.3f),
                  0.8f);
  }
}

void Pine(Canvas& c, Vec2 foot, float size, Color needles, Color trunk, bool snow, float line) {
  c.Paint(Box(foot + Vec2{-size * 0.05f, 0}, foot + Vec2{size * 0.05f, size * 0.3f}),
          Cel(trunk).Line(line).Flat());
  for (int i = 0; i < 3; ++i) {
    // The tiers narrow and overlap going up: they span 0.20 to 0.62, 0.46 to 0.88 and 0.72 to 1.14
    // of size, so the tree stands a little taller than size.
    float y0 = size * (0.2f + 0.26f * i), w = size * (0.36f - 0.08f * i), hgt = size * 0.42f;
    Shape tier =
        Poly({foot + Vec2{-w, y0}, foot + Vec2{w, y0}, foot + Vec2{0, y0 + hgt}}, size * 0.02f);
    c.Paint(tier, Cel(needles).Line(line).Depth(size * 0.12f, size * 0.04f));
    if (snow) {
      // Only the jagged lower edge of this polygon shows; its upper part extends past the tier and
      // the intersection trims it. The snow is painted inside the loop so that the next tier
      // covers its top.
      Shape cap = Intersect(
          tier, Poly({foot + Vec2{-w, y0 + hgt * 0.45f}, foot + Vec2{-w * 0.3f, y0 + hgt * 0.55f},
                      foot + Vec2{0, y0 + hgt * 0.42f}, foot + Vec2{w * 0.4f, y0 + hgt * 0.56f},
                      foot + Vec2{w, y0 + hgt * 0.45f}, foot + Vec2{0, y0 + hgt * 2}}));
      c.Paint(
          cap,
          Cel(Hex(0xf4f8ff)).Tones(Hex(0xb8c8e8), Hex(0xffffff)).Line(0).Depth(size * 0.05f, 0));
    }
  }
}

void DeadTree(Canvas& c, Vec2 foot, float size, Color wood, uint32_t seed, float line) {
  Scatter rnd(seed);
  std::vector<Shape> parts;
  Vec2 top = foot + Vec2{rnd.Range(-0.1f, 0.1f) * size, size};
  parts.push_back(Capsule(foot, top, size * 0.08f, size * 0.03f));
  parts.push_back(Poly(
      {foot + Vec2{-size * 0.16f, 0}, foot + Vec2{size * 0.16f, 0}, foot + Vec2{0, size * 0.25f}}));
  for (int i = 0; i < 4; ++i) {
    float t = rnd.Range(0.35f, 0.85f);
    Vec2 b = Vec2::Lerp(foot, top, t);
    // Limbs alternate sides, starting on the left, so the tree cannot end up with all of them on
    // one side.
    float side = i % 2 ? 1.0f : -1.0f;
    Vec2 e = b + Vec2{side * rnd.Range(0.2f, 0.38f), rnd.Range(0.1f, 0.3f)} * size;
    parts.push_back(Capsule(b, e, size * 0.035f, size * 0.012f));
    // The twig starts at the radius where the limb ends, so the taper runs on without a step.
    parts.push_back(Capsule(e, e + Vec2{side * 0.08f, 0.1f} * size, size * 0.012f, size * 0.006f));
  }
  c.Paint(Union(std::move(parts)), Cel(wood).Line(line).Depth(size * 0.05f, size * 0.015f));
}

void PalmTree(Canvas& c, Vec2 foot, float size, uint32_t seed, float line) {
  Scatter rnd(seed);
  float lean = rnd.Range(-0.25f, 0.25f);
  // The middle point takes only 0.3 of the lean at half the height, so the trunk bends more
  // towards the top instead of tilting as a straight pole.
  std::vector<Vec2> spine =
      SmoothOpen({foot, foot + Vec2{lean * 0.3f, 0.5f} * size, foot + Vec2{lean, 1.0f} * size}, 6);
  std::vector<Shape> segs;
  for (size_t i = 0; i + 1 < spine.size(); ++i) {
    float t = float(i) / spine.size();
    segs.push_back(
        Capsule(spine[i], spine[i + 1], size * (0.07f - 0.03f * t), size * (0.07f - 0.03f * t)));
  }
  Shape trunk = Union(std::move(segs));
  c.Paint(trunk, Cel(Hex(0x9a6a3a)).Line(line).Depth(size * 0.05f, size * 0.02f));
  // Bark rings at the inner spine points, leaving out the foot and the crown. They are drawn wider
  // than the trunk and clipped to it, so they follow its width.
  for (size_t i = 1; i + 1 < spine.size(); i += 1)
    c.FillClipped(
        Path({spine[i] + Vec2{-0.08f, -0.01f} * size, spine[i] + Vec2{0.08f, 0.02f} * size},
             size * 0.006f),
        trunk, Hex(0x5a3a1e), 0.8f);
  Vec2 top = spine.back();
  for (int i = 0; i < 6; ++i) {
    // Six fronds fan out from about 20 to 160 degrees, with up to 8 degrees of variation each.
    float a = 20.0f + i * 28.0f + rnd.Range(-8.0f, 8.0f);
    Vec2 d = Vec2::FromAngleDeg(a);
    // The constant drop makes the outer fronds droop: at 20 degrees the tip ends about 0.13 of
    // size below the crown, while the middle point lies above it.
    Vec2 tip = top + Vec2{d.x * 0.6f, d.y * 0.25f - 0.22f} * size;
    Vec2 mid = top + Vec2{d.x * 0.3f, d.y * 0.2f + 0.05f} * size;
    std::vector<Vec2> frond = SmoothOpen({top, mid, tip}, 4);
    std::vector<Shape> leaf;
    for (size_t k = 0; k + 1 < frond.size(); ++k) {
      float t = float(k) / frond.size();
      leaf.push_back(Capsule(frond[k], frond[k + 1], size * (0.06f * (1 - t) + 0.01f),
                             size * (0.06f * (1 - t) + 0.008f)));
    }
    c.Paint(Union(std::move(leaf)),
            Cel(Hex(0x4aa84a)).Line(line).Depth(size * 0.04f, size * 0.015f));
  }
  // Painted last to cover the point where the fronds meet.
  c.Paint(Circle(top, size * 0.05f), Cel(Hex(0x7a4a2a)).Line(line).Flat());
}

void Bush(Canvas& c, Vec2 foot, float size, Color leaves, uint32_t seed, float line) {
  Scatter rnd(seed);
  std::vector<Shape> puffs;
  for (int i = 0; i < 4; ++i)
    puffs.push_back(Circle(foot + Vec2{(i - 1.5f) * size * 0.45f, size * rnd.Range(0.3f, 0.55f)},
                           size * rnd.Range(0.38f, 0.52f)));
  // Trims whatever the circles extend below foot, so the bush does not hang under the ground line.
  Shape bush = Intersect(Union(std::move(puffs)),
                         Box(foot - Vec2{size * 3, 0}, foot + Vec2{size * 3, size * 3}));
  c.Paint(bush, Cel(leaves).Line(line).Depth(size * 0.2f, size * 0.07f));
}

void Tufts(Canvas& c, float x0, float x1, float y, float height, Color color, uint32_t seed,
           int count) {
  Scatter rnd(seed);
  for (int i = 0; i < count; ++i) {
    float x = rnd.Range(x0, x1);
    float hgt = height * rnd.Range(0.5f, 1.0f);
    for (int b = -1; b <= 1; ++b) {
      Vec2 base{x + b * height * 0.12f, y};
      // The outer blades lean outwards and reach three quarters of the middle one. The gradient
      // below spans the full height, so their tips stop short of its lightest tone.
      Vec2 tip =
          base + Vec2{b * height * 0.25f + rnd.Range(-0.03f, 0.03f), hgt * (b == 0 ? 1.0f : 0.75f)};
      c.Fill(Poly({base + Vec2{-height * 0.07f, 0}, base + Vec2{height * 0.07f, 0}, tip}),
             Ink::Linear({0, y}, Darker(color, 0.25f), {0, y + hgt}, Lighter(color, 0.25f)));
    }
  }
}

void Flowers(Canvas& c, float x0, float x1, float y, uint32_t seed, int count,
             const std::vector<Color>& colors) {
  Scatter rnd(seed);
  for (int i = 0; i < count; ++i) {
    Vec2 p{rnd.Range(x0, x1), y + rnd.Range(0.06f, 0.2f)};
    // The list must not be empty. The index relies on Int leaving out its upper bound: three
    // colours give 0 to 2.
    Color col = colors[size_t(rnd.Int(0, int(colors.size())))];
    c.Fill(Path({{p.x, y}, p}, 0.008f), Hex(0x3a7a2a));
    // Neighbouring petals are about 0.041 apart with a radius of 0.028, so they overlap into a
    // ring, and the yellow disc then covers the middle. These sizes are in units and do not scale.
    for (int k = 0; k < 5; ++k)
      c.Fill(Circle(p + Vec2::FromAngleDeg(k * 72.0f) * 0.035f, 0.028f), col);
    c.Fill(Circle(p, 0.022f), Hex(0xffe04a));
  }
}

void Rock(Canvas& c, Vec2 foot, float size, Color stone, uint32_t seed, float line) {
  Scatter rnd(seed);
  std::vector<Vec2> ctrl;
  for (int i = 0; i < 7; ++i) {
    // Seven points run over the top from right to left at varied distances, giving an uneven dome
    // wider than it is tall.
    float a = 180.0f * i / 6.0f;
    float r = size * rnd.Range(0.75f, 1.1f);
    ctrl.push_back(foot + Vec2{std::cos(a * engine::kDeg2Rad) * r * 1.2f,
                               std::sin(a * engine::kDeg2Rad) * r * 0.8f});
  }
  // The two base corners lie slightly below foot, so the rock looks set into the ground.
  ctrl.push_back(foot + Vec2{-size * 1.1f, -size * 0.1f});
  ctrl.push_back(foot + Vec2{size * 1.1f, -size * 0.1f});
  // Moves the lower right corner to the front. The outline is closed, so the points keep the same
  // neighbours and only the starting point changes.
  std::rotate(ctrl.begin(), ctrl.end() - 1, ctrl.end());
  Shape rock = Poly(ctrl, size * 0.08f);
  c.Paint(rock, Cel(stone).Line(line).Depth(size * 0.35f, size * 0.1f).Lift(0.1f));
  c.FillClipped(
      Path({foot + Vec2{-size * 0.2f, size * 0.5f}, foot + Vec2{size * 0.1f, size * 0.2f}},
           size * 0.03f),
      rock, ShadowOf(stone, 1.3f), 0.7f);
}

void Cactus(Canvas& c, Vec2 foot, float size, float line) {
  Color green = Hex(0x5aa04a);
  Shape body =
      Capsule(foot, foot + Vec2{0, size}, size * 0.13f) |
      Capsule(foot + Vec2{0, size * 0.45f}, foot + Vec2{size * 0.3f, size * 0.45f}, size * 0.08f) |
      Capsule(foot + Vec2{size * 0.3f, size * 0.45f}, foot + Vec2{size * 0.3f, size * 0.78f},
              size * 0.08f) |
      Capsule(foot + Vec2{0, size * 0.3f}, foot + Vec2{-size * 0.26f, size * 0.3f}, size * 0.07f) |
      Capsule(foot + Vec2{-size * 0.26f, size * 0.3f}, foot + Vec2{-size * 0.26f, size * 0.58f},
              size * 0.07f);
  // Cuts off the round end of the main stem, which would otherwise reach 0.13 of size below foot.
  body = Intersect(body, Box(foot + Vec2{-size, 0}, foot + Vec2{size, size * 1.3f}));
  c.Paint(body, Cel(green).Line(line).Depth(size * 0.1f, size * 0.04f));
  c.FillClipped(
      Path({foot + Vec2{-size * 0.03f, size * 0.05f}, foot + Vec2{-size * 0.03f, size * 0.95f}},
           size * 0.012f),
      body, Darker(green, 0.3f), 0.7f);
}

// ------------------------------------------------------------------------------------------

void Tower(Canvas& c, Vec2 foot, float w, float h, const Stone& s, bool cone, bool flag) {
  // Proportions follow w and h, but the stone courses are a fixed 0.18 units apart, so a larger
  // tower gets more courses rather than thicker ones.
  Shape body = Box(foot + Vec2{-w * 0.5f, 0}, foot + Vec2{w * 0.5f, h});
  c.Paint(body, Cel(s.wall).Line(s.line).Depth(w * 0.28f, w * 0.06f));
  // Stone courses.
  for (float y = foot.y + 0.18f; y < foot.y + h - 0.05f; y += 0.18f)
    c.FillClipped(Box({foot.x - w, y}, {foot.x + w, y + s.line * 0.4f}), body, Darker(s.wall, 0.2f),
                  0.5f);
  Vec2 top = foot + Vec2{0, h};
  if (cone) {
    Shape roof =
        Poly({top + Vec2{-w * 0.62f, 0}, top + Vec2{w * 0.62f, 0}, top + Vec2{0, w * 1.3f}},
             s.line * 0.5f);
    c.Paint(roof, Cel(s.roof).Line(s.line).Depth(w * 0.25f, w * 0.06f));
    // Top moves to the highest point of the roof or battlements, because the flagpole below starts
    // there.
    top = top + Vec2{0, w * 1.3f};
  } else {
    for (int i = 0; i < 3; ++i) {
      // Centres fall at -0.4w, 0 and 0.4w. The outer merlons line up with the walls, and the
      // middle one carries the pole if there is a flag.
      float x = -w * 0.5f + w * (0.1f + 0.4f * i);
      c.Paint(Box(top + Vec2{x - w * 0.1f, -0.01f}, top + Vec2{x + w * 0.1f, w * 0.22f}),
              Cel(s.wall).Line(s.line).Depth(w * 0.05f, 0));
    }
    top = top + Vec2{0, w * 0.22f};
  }
  // Windows.
  for (float y = foot.y + h * 0.35f; y < foot.y + h - 0.2f; y += h * 0.3f)
    c.Paint(Box({foot.x - w * 0.1f, y}, {foot.x + w * 0.1f, y + w * 0.3f}, w * 0.1f),
            Cel(s.window).Line(s.line * 0.6f).Flat());
  if (flag) {
    c.Fill(Path({top, top + Vec2{0, w * 0.9f}}, s.line * 0.5f), Darker(s.trim, 0.4f));
    Vec2 f = top + Vec2{0, w * 0.9f};
    c.Paint(Poly({f, f + Vec2{w * 0.8f, -w * 0.12f}, f + Vec2{w * 0.65f, -w * 0.25f},
                  f + Vec2{w * 0.8f, -w * 0.38f}, f + Vec2{0, -w * 0.36f}}),
            Cel(s.trim).Line(s.line * 0.7f).Depth(w * 0.05f, 0));
  }
}

void Wall(Canvas& c, float x0, float x1, float y, float h, const Stone& s) {
  Shape wall = Box({x0, y}, {x1, y + h});
  c.Paint(wall, Cel(s.wall).Line(s.line).Depth(h * 0.25f, h * 0.05f));
  float merlon = 0.16f;
  // Merlons and gaps are both 0.16 units, and one that would reach x1 is left out: a wall from 0
  // to 1 gets three, starting at 0.04, 0.36 and 0.68.
  for (float x = x0 + 0.04f; x + merlon < x1; x += merlon * 2)
    c.Paint(Box({x, y + h - 0.01f}, {x + merlon, y + h + merlon}),
            Cel(s.wall).Line(s.line).Depth(0.03f, 0));
  for (float yy = y + 0.16f; yy < y + h - 0.04f; yy += 0.16f)
    c.FillClipped(Box({x0, yy}, {x1, yy + s.line * 0.4f}), wall, Darker(s.wall, 0.2f), 0.45f);
}

// The layout scales with k around foot, but line widths, courses and merlons do not. The wall goes
// first so that the towers cover its ends.
void Castle(Canvas& c, Vec2 foot, float k, const Stone& s) {
  Wall(c, foot.x - 1.3f * k, foot.x + 1.3f * k, foot.y, 0.9f * k, s);
  Tower(c, foot + Vec2{-1.35f * k, 0}, 0.55f * k, 1.6f * k, s, true, true);
  Tower(c, foot + Vec2{1.35f * k, 0}, 0.55f * k, 1.5f * k, s, true, false);
  Tower(c, foot + Vec2{0.2f * k, 0}, 0.75f * k, 2.2f * k, s, true, true);
  // The gate.
  Shape gate = Box(foot + Vec2{-0.55f * k, 0}, foot + Vec2{-0.15f * k, 0.5f * k}, 0.2f * k);
  // Painted after the central tower, whose left side at -0.175k slightly overlaps the gate.
  c.Paint(gate, Cel(Hex(0x3a2a22)).Line(s.line).Flat());
  for (float x = -0.5f; x < -0.15f; x += 0.08f)
    c.FillClipped(Box(foot + Vec2{x * k, 0}, foot + Vec2{(x + 0.015f) * k, 0.5f * k}), gate,
                  Hex(0x7a6a5a), 0.8f);
}

void House(Canvas& c, Vec2 foot, float w, float h, const Stone& s, bool lit, uint32_t seed) {
  Scatter rnd(seed);
  Shape body = Box(foot + Vec2{-w * 0.5f, 0}, foot + Vec2{w * 0.5f, h});
  c.Paint(body, Cel(s.wall).Line(s.line).Depth(w * 0.15f, w * 0.04f));
  Shape roof = Poly({foot + Vec2{-w * 0.62f, h - 0.02f}, foot + Vec2{w * 0.62f, h - 0.02f},
                     foot + Vec2{0, h + w * 0.55f}},
                    s.line * 0.4f);
  c.Paint(roof, Cel(s.roof).Line(s.line).Depth(w * 0.12f, w * 0.04f));
  // At least one column even for a narrow house. A width of 1.2 gives three, centred at -0.4, 0
  // and 0.4 from the middle.
  int cols = std::max(1, int(w / 0.35f));
  for (int i = 0; i < cols; ++i)
    for (float y = foot.y + h * 0.3f; y < foot.y + h - 0.2f; y += 0.42f) {
      float x = foot.x - w * 0.5f + w * (i + 0.5f) / cols;
      // With lit false no random number is drawn, so the seed has no effect and the windows are
      // all dark.
      bool on = lit && rnd.Chance(0.7f);
      // The glow goes down before its window so that the pane and frame stay crisp on top.
      if (on) c.Glow({x, y + 0.1f}, 0.32f, s.window.WithAlpha(0.35f));
      c.Paint(Box({x - 0.07f, y}, {x + 0.07f, y + 0.2f}, 0.02f),
              Cel(on ? s.window : Darker(s.wall, 0.55f)).Line(s.line * 0.6f).Flat());
    }
}

// Splits the range into count equal cells and puts one position near the middle of each: 0 to 10
// with five gives 1, 3, 5, 7 and 9 before jitter. Jitter below half a cell, here 1, keeps them in
// ascending order and inside the range. A count of zero gives an empty list.
std::vector<float> Spread(float x0, float x1, int count, uint32_t seed, float jitter) {
  Scatter rnd(seed);
  std::vector<float> xs;
  for (int i = 0; i < count; ++i) {
    float t = (i + 0.5f) / count;
    xs.push_back(x0 + (x1 - x0) * t + rnd.Range(-jitter, jitter));
  }
  return xs;
}

}  // namespace content::art::bg
