// The mages' fireballs: a core, a glow and four flame frames per kind, plus their item icons;
// and the battle's small effects.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/parts.h"

namespace content::art {
namespace {

constexpr float kPpu = kPixelsPerUnit;

// Filled by position in Fires, so the field order matters. Lengths in Flame and Core are multiples
// of size, which lets one drawing serve small balls and the larger boss one.
struct Fire {
  // Goes into the picture paths, and Core compares it with "boss" to add the dark heart, so
  // renaming a kind can change its look too.
  std::string kind;
  Color outer, mid, inner, core, line, glow;
  float size;  // core radius
  bool ice = false;
};

std::vector<Fire> Fires() {
  return {
      {"yellow", Hex(0xf0601e), Hex(0xffa024), Hex(0xffe04a), Hex(0xfffbe0), Hex(0x9a2a12),
       Hex(0xffa030, 0.7f), 0.25f},
      {"blue", Hex(0x2a6ae8), Hex(0x3aa8ff), Hex(0x9ae8ff), Hex(0xf0feff), Hex(0x1a2a80),
       Hex(0x4aa0ff, 0.7f), 0.25f},
      {"freeze", Hex(0x7ac8f0), Hex(0xbfeeff), Hex(0xe8fbff), Hex(0xffffff), Hex(0x2a5a9a),
       Hex(0xa8e8ff, 0.7f), 0.25f, true},
      {"boss", Hex(0x8a1aa0), Hex(0xe0306a), Hex(0xff9ad0), Hex(0xfff0fa), Hex(0x3a0a4a),
       Hex(0xd03aa0, 0.75f), 0.4f},
  };
}

// One flame frame: three nested tongues trailing down from the ball, wobbling by frame.
void Flame(Canvas& c, const Fire& f, int frame) {
  float r = f.size;
  // The seed depends on frame and size alone, so each run gives the same sparks. Kinds of equal
  // size share their layout: frame 2 at radius 0.25 gives 15838 + 250 = 16088 for three of them.
  Scatter rnd(uint32_t(frame * 7919 + int(r * 1000)));
  // A tongue: a capsule tapering back from the ball, its sides rippling and its tip
  // swaying from frame to frame.
  auto tongue = [&](float width, float length, float wobble, uint32_t seed) {
    Shape base = Capsule({0, r * 0.2f}, {0, -length}, width, width * 0.14f);
    // About a quarter turn per frame, so after four frames the main ripple is back near its start
    // and the animation can loop. The seed puts the nested tongues out of step.
    float phase = frame * 1.57f + float(seed);
    float sway = 0.25f * width * std::sin(frame * 1.9f + float(seed) * 0.3f);
    // The bounds must enclose the bent shape, or its sides would be cut off. The ripple moves a
    // point by at most wobble and the sway by at most its own size, both sideways, so the height
    // stays unchanged. The values are captured by copy because the shape outlives this call.
    return Shape(base.lo() - Vec2{wobble + std::fabs(sway), 0},
                 base.hi() + Vec2{wobble + std::fabs(sway), 0},
                 [base, length, wobble, phase, sway](Vec2 p) {
                   // Zero at the ball's centre and above, one at the tip: the root stays fixed
                   // under the ball while the tip moves most.
                   float t = std::clamp(-p.y / length, 0.0f, 1.0f);
                   float w = wobble * t *
                                 (0.7f * std::sin(p.y * 9.0f / length + phase) +
                                  0.3f * std::sin(p.y * 19.0f / length + phase * 1.7f)) +
                             sway * t * t;
                   // The ripple bends space a little: scale so the distance stays a bound.
                   return base({p.x - w, p.y}) * 0.8f;
                 });
  };
  // The length breathes between about 2.85 and 3.55 radii; frame 0 gives 3.2, which is 0.8 units
  // for a radius of 0.25.
  float len = r * (3.2f + 0.35f * std::sin(frame * 1.6f));
  Cel outer(f.outer);
  outer.Tones(ShadowOf(f.outer, 0.6f), f.mid).Line(0.022f).LineColor(f.line).Depth(0.05f, 0.03f);
  // From outermost to innermost, each tongue narrower and shorter than the last. The first alone
  // carries an outline, so the inner ones read as heat and not as separate flames.
  c.Paint(tongue(r * 1.12f, len, r * 0.35f, 11), outer);
  c.Fill(tongue(r * 0.82f, len * 0.72f, r * 0.3f, 23), f.mid);
  c.Fill(tongue(r * 0.5f, len * 0.45f, r * 0.22f, 37), f.inner);
  // A couple of loose sparks behind.
  for (int i = 0; i < 3; ++i) {
    // The braces fix the order of the two random draws, x before y. Extra or reordered draws would
    // move the sparks in the pictures.
    Vec2 p{rnd.Range(-r, r), -len * rnd.Range(0.7f, 1.15f)};
    float s = r * rnd.Range(0.1f, 0.2f);
    if (f.ice)
      c.Paint(
          Poly({p + Vec2{0, s * 1.6f}, p + Vec2{s, 0}, p + Vec2{0, -s * 1.6f}, p + Vec2{-s, 0}}),
          Cel(f.inner).Line(0.012f).LineColor(f.line).Flat());
    else
      c.Paint(Circle(p, s), Cel(f.mid).Line(0.012f).LineColor(f.line).Flat());
  }
}

void Core(Canvas& c, const Fire& f) {
  float r = f.size;
  Cel ball(f.inner);
  ball.Tones(f.mid, f.core).Line(0.024f).LineColor(f.line).Depth(r * 0.45f, r * 0.3f);
  c.Paint(Circle({0, 0}, r), ball);
  // The gradient fades to the ball's own colour at zero alpha, so the hot spot has no visible rim.
  c.Fill(Circle({0, 0}, r * 0.55f),
         Ink::Radial({-r * 0.15f, r * 0.15f}, r * 0.55f, f.core, f.inner.WithAlpha(0.0f)));
  c.Fill(Ellipse({-r * 0.38f, r * 0.4f}, {r * 0.2f, r * 0.13f}, 35), Hex(0xffffff), 0.85f);
  if (f.ice) {
    // Ice shards standing out of the ball.
    for (int i = 0; i < 6; ++i) {
      // Six shards, 60 degrees apart, starting at 15. Each has its base at 0.7 radii, inside the
      // ball, and its tip at 1.45, within the core canvas's 1.6.
      Vec2 d = Vec2::FromAngleDeg(i * 60.0f + 15.0f);
      Vec2 n{-d.y, d.x};
      c.Paint(
          Poly({d * r * 0.7f + n * r * 0.22f, d * r * 1.45f, d * r * 0.7f - n * r * 0.22f}),
          Cel(Hex(0xe8fbff)).Tones(Hex(0x8ad0f0), Hex(0xffffff)).Line(0.016f).LineColor(f.line));
    }
    // A smaller ball goes over the shards to bury their bases, whose corners lie about 0.73 radii
    // out, under its 0.8. It also covers the first highlight, hence the second one.
    c.Paint(
        Circle({0, 0}, r * 0.8f),
        Cel(f.mid).Tones(f.outer, f.core).Line(0.016f).LineColor(f.line).Depth(r * 0.3f, r * 0.2f));
    c.Fill(Ellipse({-r * 0.3f, r * 0.3f}, {r * 0.16f, r * 0.1f}, 35), Hex(0xffffff), 0.9f);
  }
  if (f.kind == "boss") {
    // A dark heart with a glaring eye of light.
    c.Fill(Circle({0, 0}, r * 0.42f),
           Ink::Radial({0, 0}, r * 0.42f, Hex(0x2a0630), Hex(0x6a1a70, 0.0f)));
    c.Fill(Ellipse({0, 0}, {r * 0.22f, r * 0.12f}), Hex(0xfff0fa));
    c.Fill(Circle({0, 0}, r * 0.08f), Hex(0xe0306a));
  }
}

void Icon(Canvas& c, const Fire& f) {
  // The ball flying up and to the right with its tail behind.
  float k = 0.5f / (f.size * 3.6f);
  c.Zoom(k * 1.25f, {0.12f, 0.12f}, -135.0f);
  // The tail must come before the core, since its root reaches up behind the ball. Frame 1 has the
  // longest flame of the four.
  Flame(c, f, 1);
  Core(c, f);
}

}  // namespace

// Core, glow and flames are separate pictures drawn around the same origin, the middle of the
// ball, so they line up when layered.
void DrawFireballs(const Sink& sink) {
  for (const Fire& f : Fires()) {
    std::string base = "Fireballs/" + f.kind + "/";
    float r = f.size;
    {
      Canvas c(kPpu, {-r * 1.6f, -r * 1.6f}, {r * 1.6f, r * 1.6f});
      Core(c, f);
      Emit(sink, base + "core", std::move(c));
    }
    {
      float g = r * 2.6f;
      Canvas c(kPpu * 0.5f, {-g, -g}, {g, g});
      c.Glow({0, 0}, g, f.glow, 1.8f);
      Emit(sink, base + "glow", std::move(c));
    }
    for (int frame = 0; frame < 4; ++frame) {
      // Flames are soft: a coarser picture is enough.
      Canvas c(kPpu * 0.75f, {-r * 1.7f, -r * 4.4f}, {r * 1.7f, r * 1.7f});
      Flame(c, f, frame);
      Emit(sink, base + "flame_" + std::to_string(frame), std::move(c));
    }
  }
}

void DrawFireballIcons(const Sink& sink) {
  for (const Fire& f : Fires()) {
    Canvas c(kPpu, {-0.45f, -0.45f}, {0.45f, 0.45f});
    Icon(c, f);
    Emit(sink, "Items/fireball_" + f.kind, std::move(c));
  }
}

void DrawEffects(const Sink& sink) {
  {  // A block of ice over a frozen fighter, pivot at its bottom.
    Canvas c(kPpu, {-0.8f, 0.0f}, {0.8f, 2.6f});
    Shape block = Poly({{-0.7f, 0.02f},
                        {0.68f, 0.02f},
                        {0.76f, 1.6f},
                        {0.5f, 2.5f},
                        {-0.3f, 2.56f},
                        {-0.74f, 1.9f}},
                       0.04f);
    Cel ice(Hex(0xbfeaff, 0.55f));
    // The shadow and light tones carry their own alpha, so the block stays translucent in its
    // shaded parts as well.
    ice.Tones(Hex(0x6ab0e0, 0.6f), Hex(0xffffff, 0.85f))
        .Depth(0.2f, 0.08f)
        .LineColor(Hex(0x2a5a9a))
        .Line(0.03f);
    c.Paint(block, ice);
    c.FillClipped(Poly({{-0.5f, 0.3f}, {-0.3f, 0.3f}, {0.3f, 2.4f}, {0.1f, 2.4f}}), block,
                  Hex(0xffffff), 0.35f);
    // The clip matters at the upper right: at y 2.2 the block's edge is near x 0.587, and this
    // streak reaches 0.6.
    c.FillClipped(Poly({{-0.1f, 0.2f}, {0.0f, 0.2f}, {0.6f, 2.2f}, {0.5f, 2.2f}}), block,
                  Hex(0xffffff), 0.3f);
    c.Stroke(Path({{0.2f, 1.2f}, {0.4f, 1.0f}, {0.36f, 0.7f}}, 0.001f), 0.015f, Hex(0xffffff),
             0.8f);
    Emit(sink, "Fx/ice_block", std::move(c));
  }
  {  // A smoke puff.
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    // The circles are united first, so the outline runs round the whole cloud and not around each
    // ball.
    Shape puff = Union({Circle({-0.18f, -0.08f}, 0.22f), Circle({0.16f, -0.1f}, 0.24f),
                        Circle({0.0f, 0.14f}, 0.26f), Circle({-0.26f, 0.14f}, 0.14f),
                        Circle({0.28f, 0.14f}, 0.14f)});
    c.Paint(puff, Cel(Hex(0xf2eee8))
                      .Tones(Hex(0xb8b0c0), Hex(0xffffff))
                      .Depth(0.12f, 0.05f)
                      .LineColor(Hex(0x6a6070)));
    Emit(sink, "Fx/puff", std::move(c));
  }
  {  // A drop of blood.
    Canvas c(kPpu, {-0.15f, -0.15f}, {0.15f, 0.15f});
    c.Paint(Blob({{0, 0.13f}, {0.09f, -0.02f}, {0.0f, -0.11f}, {-0.09f, -0.02f}}, 5),
            Cel(Hex(0xd8242a)).Depth(0.04f, 0.02f).Line(0.014f).LineColor(Hex(0x5a0a12)));
    c.Fill(Circle({-0.03f, 0.0f}, 0.02f), Hex(0xffffff), 0.7f);
    Emit(sink, "Fx/blood", std::move(c));
  }
  {  // A four-pointed spark.
    Canvas c(kPpu, {-0.25f, -0.25f}, {0.25f, 0.25f});
    c.Glow({0, 0}, 0.25f, Hex(0xfff0a0, 0.7f));
    c.Fill(Poly({{0, 0.24f},
                 {0.05f, 0.05f},
                 {0.24f, 0},
                 {0.05f, -0.05f},
                 {0, -0.24f},
                 {-0.05f, -0.05f},
                 {-0.24f, 0},
                 {-0.05f, 0.05f}}),
           Hex(0xffffff));
    Emit(sink, "Fx/spark", std::move(c));
  }
  {  // The shield support's bubble.
    Canvas c(kPpu * 0.6f, {-1.4f, -1.4f}, {1.4f, 1.4f});
    // Nearly clear in the middle and denser towards the rim, 0.05 to 0.45 alpha, so what is inside
    // the bubble stays visible.
    c.Fill(Circle({0, 0}, 1.36f),
           Ink::Radial({0, 0}, 1.36f, Hex(0x8ad8ff, 0.05f), Hex(0x6ac0ff, 0.45f)));
    c.Stroke(Circle({0, 0}, 1.34f), 0.05f, Hex(0xbff0ff, 0.9f));
    c.Fill(Arc({0, 0}, 1.12f, 110, 160, 0.06f), Hex(0xffffff), 0.7f);
    c.Fill(Circle({-0.55f, 0.95f}, 0.06f), Hex(0xffffff), 0.8f);
    Emit(sink, "Fx/bubble", std::move(c));
  }
  {  // A glowing ring (the boss aura, pick-ups).
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    // Six faint strokes, widening from 0.02 to 0.17, pile up on the same circle. More of them
    // overlap near its line than further out, which gives a soft glow before the solid ring goes
    // on top.
    for (int i = 0; i < 6; ++i)
      c.Stroke(Circle({0, 0}, 0.4f), 0.02f + i * 0.03f, Hex(0xffffff, 0.18f));
    c.Stroke(Circle({0, 0}, 0.4f), 0.03f, Hex(0xffffff));
    Emit(sink, "Fx/ring", std::move(c));
  }
}

}  // namespace content::art
