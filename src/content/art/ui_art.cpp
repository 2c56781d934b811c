// The battle supports' badges, the HUD pieces and the title logo.
#include <cmath>
#include <string>

#include "content/art/parts.h"

namespace content::art {
namespace {

// Scale of the HUD pieces in pixels per unit. At 100, one hundredth of a unit is one pixel, which
// makes the slice borders further down easy to check against the shapes. The support badges and
// the logo use other scales.
constexpr float kPpu = 100.0f;
const Color kGold = Hex(0xf4c84a);

// A round badge: gold rim, coloured disc with a soft light from above.
void Badge(Canvas& c, float r, Color disc) {
  c.Paint(Circle({0, 0}, r), Cel(kGold).Depth(0.06f, 0.03f).Line(0.03f));
  // The disc is 0.07 smaller than the rim; for the radius 0.47 used below it is 0.40, and the gold
  // stays visible as a ring around it.
  Shape inner = Circle({0, 0}, r - 0.07f);
  c.Paint(inner, Cel(disc).Depth(0.1f, 0.0f).Line(0.018f).LineColor(Darker(kGold, 0.45f)));
  // The clip is needed: the ellipse reaches up to 0.87 r, about 0.409 for r = 0.47, which is past
  // the disc's 0.40 and would put white on the gold rim.
  c.FillClipped(Ellipse({0, r * 0.45f}, {r * 0.75f, r * 0.42f}), inner, Hex(0xffffff), 0.18f);
}

// Draws a whole small arrow from tail to tip, not just its head. Everything is placed with d, the
// unit direction, and n, the same vector turned a quarter, so the arrow can point anywhere. The
// two ends must differ, because the direction comes from their difference.
void Arrowhead(Canvas& c, Vec2 from, Vec2 to, Color shaft, Color head, Color fletch) {
  Vec2 d = (to - from).Normalized(), n{-d.y, d.x};
  // The shaft ends 0.06 before the tip while the notch of the head lies 0.09 before it, so the
  // head painted next hides the shaft's end.
  c.Paint(Capsule(from, to - d * 0.06f, 0.022f), Cel(shaft).Line(0.016f).Flat());
  c.Paint(Poly({to, to - d * 0.12f + n * 0.06f, to - d * 0.09f, to - d * 0.12f - n * 0.06f}),
          Cel(head).Line(0.016f).Depth(0.02f, 0.01f));
  // One vane, with its outer edge swept back 0.02 behind the tail. The next call repeats it with n
  // negated for the other side.
  c.Paint(Poly({from + d * 0.1f, from + n * 0.05f, from - d * 0.02f + n * 0.05f, from + d * 0.04f}),
          Cel(fletch).Line(0.012f).Flat());
  c.Paint(Poly({from + d * 0.1f, from - n * 0.05f, from - d * 0.02f - n * 0.05f, from + d * 0.04f}),
          Cel(fletch).Line(0.012f).Flat());
}

// Builds six arms of length r, each with two pairs of side twigs, and joins them before painting.
// The twigs end at about 0.93 r, so the arms' tips set the overall size.
void Snowflake(Canvas& c, float r, Color col) {
  std::vector<Shape> arms;
  for (int i = 0; i < 6; ++i) {
    // Starting at 90 degrees makes one arm point straight up; steps of 60 close the circle after
    // six.
    Vec2 d = Vec2::FromAngleDeg(90.0f + i * 60.0f);
    arms.push_back(Capsule({0, 0}, d * r, 0.035f));
    for (float t : {0.45f, 0.72f}) {
      Vec2 b = d * r * t;
      arms.push_back(Capsule(b, b + d.Rotated(40) * r * 0.28f, 0.025f));
      arms.push_back(Capsule(b, b + d.Rotated(-40) * r * 0.28f, 0.025f));
    }
  }
  // A single union gets one outline around the whole flake. Painted one by one, the 30 capsules
  // would show lines where they cross at the centre.
  c.Paint(Union(std::move(arms)),
          Cel(col).Tones(Hex(0x9ad8f4), Hex(0xffffff)).Line(0.018f).Depth(0.02f, 0.01f));
}

Shape Heart(Vec2 c, float r) {
  return Union({Circle(c + Vec2{-r * 0.5f, r * 0.2f}, r * 0.55f),
                Circle(c + Vec2{r * 0.5f, r * 0.2f}, r * 0.55f),
                Poly({c + Vec2{-r * 1.02f, 0.05f * r}, c + Vec2{r * 1.02f, 0.05f * r},
                      c + Vec2{0, -r * 1.05f}},
                     r * 0.04f)});
}

// Here w is half the width and h the full height: 0.22 and 0.56 give a shield about 0.44 wide and
// 0.56 tall.
Shape ShieldShape(Vec2 c, float w, float h) {
  return Blob({c + Vec2{0, h * 0.5f}, c + Vec2{w, h * 0.38f}, c + Vec2{w * 0.86f, -h * 0.1f},
               c + Vec2{0, -h * 0.5f}, c + Vec2{-w * 0.86f, -h * 0.1f}, c + Vec2{-w, h * 0.38f}},
              6);
}

// Paints one badge with its symbol, back to front, around the origin. The cases follow the order
// of the names in DrawSupports; a number other than 0, 1 or 2 gives the shield.
void DrawSupport(Canvas& c, int n) {
  const float r = 0.47f;
  switch (n) {
    case 0: {  // Five arrows in a fan.
      Badge(c, r, Hex(0xf07a2a));
      for (int i = 0; i < 5; ++i) {
        // The angles are 54, 72, 90, 108 and 126 degrees, symmetric about straight up.
        float a = 90.0f + (i - 2) * 18.0f;
        Vec2 d = Vec2::FromAngleDeg(a);
        // The arrows spread from (0, -0.3) and their tips lie 0.6 away. The outermost tips land
        // near (0.35, 0.19) and its mirror, about 0.398 from the centre, so a longer arrow would
        // cross the disc's edge at 0.40.
        Arrowhead(c, Vec2{0, -0.3f} + d * 0.02f, Vec2{0, -0.3f} + d * 0.6f, Hex(0xf4e0b0),
                  Hex(0xe8eef4), Hex(0xe8463c));
      }
      break;
    }
    case 1:  // A snowflake.
      Badge(c, r, Hex(0x2f7ad8));
      Snowflake(c, 0.3f, Hex(0xeafaff));
      break;
    case 2: {  // A red potion.
      Badge(c, r, Hex(0x3aa84a));
      // The neck starts at y = 0.05, inside the bulb whose top is at 0.14, so the union has no
      // seam.
      Shape flask = Union(Circle({0, -0.08f}, 0.22f), Box({-0.07f, 0.05f}, {0.07f, 0.26f}, 0.02f));
      c.Paint(flask, Cel(Hex(0xe8f4ff, 0.9f)).Line(0.02f).Depth(0.03f, 0.02f));
      // A circle concentric with the bulb but 0.04 smaller leaves a wall of glass, and the box
      // cuts it off flat at y = 0 as the liquid's surface.
      Shape liquid = Intersect(Circle({0, -0.08f}, 0.18f), Box({-0.3f, -0.4f}, {0.3f, 0.0f}));
      c.Paint(liquid, Cel(Hex(0xe8283a)).Line(0).Depth(0.06f, 0.02f));
      // The cork starts at 0.24, below the neck's top at 0.26, and is painted later to cover the
      // opening.
      c.Paint(Box({-0.09f, 0.24f}, {0.09f, 0.32f}, 0.02f), Cel(Hex(0xa06a3a)).Line(0.016f));
      c.Paint(Heart({0.0f, -0.12f}, 0.07f), Cel(Hex(0xffffff)).Line(0).Flat());
      c.Fill(Ellipse({-0.09f, -0.02f}, {0.03f, 0.06f}, 20), Hex(0xffffff), 0.7f);
      break;
    }
    default: {  // A glowing shield.
      Badge(c, r, Hex(0x7a4ad0));
      Shape s = ShieldShape({0, 0.0f}, 0.22f, 0.56f);
      // The aura goes down before the shield, so that only the part outside the outline remains
      // visible.
      c.Aura(s, 0.06f, Hex(0xbff0ff, 0.6f));
      c.Paint(
          s,
          Cel(Hex(0x6ac8ff)).Tones(Hex(0x2a7ad0), Hex(0xe8fbff)).Line(0.02f).Depth(0.08f, 0.04f));
      c.Paint(ShieldShape({0, 0.0f}, 0.1f, 0.3f), Cel(Hex(0xffffff)).Line(0.014f).Flat());
      break;
    }
  }
}

// Glossy rounded bar (a fill or a button): base colour, darker bottom, light band on top.
void Gloss(Canvas& c, Vec2 lo, Vec2 hi, float radius, Color base, float line) {
  Shape bar = Box(lo, hi, radius);
  // The shading depth follows the bar's height, so a tall button and a thin bar get the same look:
  // 0.88 tall gives 0.308, 0.30 tall gives 0.105.
  c.Paint(bar, Cel(base).Line(line).Depth((hi.y - lo.y) * 0.35f, 0).Lift(0.3f));
  float h = hi.y - lo.y;
  // The light band covers the stretch from 12% to 42% of the height below the top. Its corner
  // radius, 15% of the height, is half its thickness, which rounds its ends fully.
  c.FillClipped(Box({lo.x + radius * 0.5f, hi.y - h * 0.42f},
                    {hi.x - radius * 0.5f, hi.y - h * 0.12f}, h * 0.15f),
                bar, Hex(0xffffff), 0.45f);
}

// A word at most `height` tall and `width` wide.
Shape FittedWord(const std::string& text, Vec2 centre, float height, float width, float weight) {
  // The first call only measures: it sets the word at height 1 and keeps the width in w, while the
  // shape is dropped.
  float w = 0;
  Word(text, centre, 1.0f, weight, 0.08f, &w);
  // Width is taken to grow in step with height, so width / w is the tallest size that still fits.
  // If w were 6, a limit of 3.2 would give 0.53, which beats a height of 0.6; if w were 5 it would
  // give 0.64 and the height would win. A w left at 0 divides to infinity, and the height is used.
  return Word(text, centre, std::min(height, width / w), weight, 0.08f);
}

// Finishes the canvas and hands the piece to the sink with the same slice border on its four
// sides. The border has to be set before the sink takes the piece. It is in pixels and must reach
// past the rounded corners, or they would be stretched with the middle.
void Sliced(const Sink& sink, std::string name, Canvas&& c, float border) {
  Piece p = Finish(std::move(name), std::move(c));
  p.border = {border, border, border, border};
  sink(std::move(p));
}

}  // namespace

void DrawSupports(const Sink& sink) { DrawSupportIcons(sink, kPixelsPerUnit, "Items/"); }

void DrawSupportIcons(const Sink& sink, float ppu, const std::string& prefix) {
  const char* names[] = {"supper_arrow", "freeze", "more_hp", "shield"};
  for (int n = 0; n < 4; ++n) {
    Canvas c(ppu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    DrawSupport(c, n);
    Emit(sink, prefix + "support_" + names[n], std::move(c));
  }
}

void DrawMenuHud(const Sink& sink) {
  {  // A general button face.
    Canvas c(kPpu, {-1.2f, -0.5f}, {1.2f, 0.5f});
    Gloss(c, {-1.16f, -0.44f}, {1.16f, 0.44f}, 0.3f, Hex(0x4ac05a), 0.035f);
    Sliced(sink, "Hud/button", std::move(c), 36);
  }
  {  // A coin.
    Canvas c(kPpu, {-0.25f, -0.25f}, {0.25f, 0.25f});
    c.Paint(Ellipse({0.015f, -0.01f}, {0.22f, 0.22f}), Cel(Hex(0xc8861e)).Line(0.025f).Flat());
    Shape face = Circle({-0.01f, 0.01f}, 0.205f);
    c.Paint(face, Cel(Hex(0xf6c83a)).Line(0.022f).Depth(0.06f, 0.03f));
    c.Stroke(Circle({-0.01f, 0.01f}, 0.15f), 0.018f, Hex(0xc8861e), 0.9f);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i)
      star.push_back(Vec2{-0.01f, 0.01f} +
                     Vec2::FromAngleDeg(90.0f + i * 36.0f) * (i % 2 ? 0.045f : 0.1f));
    c.Paint(Poly(star), Cel(Hex(0xfff0a0)).Line(0.012f).LineColor(Hex(0xb0741a)).Flat());
    c.Fill(Ellipse({-0.1f, 0.1f}, {0.035f, 0.02f}, 40), Hex(0xffffff), 0.9f);
    Emit(sink, "Hud/coin", std::move(c));
  }
  // The strength icons, shown in the menu and at the battle's bars.
  {
    Canvas c(kPpu, {-0.3f, -0.3f}, {0.3f, 0.3f});
    c.Paint(Heart({0, 0.02f}, 0.21f), Cel(Hex(0xe8343a)).Line(0.03f).Depth(0.08f, 0.04f));
    c.Fill(Ellipse({-0.1f, 0.1f}, {0.05f, 0.035f}, 30), Hex(0xffffff), 0.85f);
    Emit(sink, "Hud/icon_health", std::move(c));
  }
  {
    Canvas c(kPpu, {-0.3f, -0.3f}, {0.3f, 0.3f});
    Shape s = ShieldShape({0, 0}, 0.21f, 0.52f);
    c.Paint(s, Cel(Hex(0x3a9af0)).Line(0.03f).Depth(0.08f, 0.04f));
    c.PaintClipped(Box({-0.04f, -0.3f}, {0.04f, 0.3f}), s, Cel(kGold).Line(0.012f));
    Emit(sink, "Hud/icon_shield", std::move(c));
  }
  {
    Canvas c(kPpu, {-0.3f, -0.3f}, {0.3f, 0.3f});
    Shape helm = Intersect(Circle({0, -0.04f}, 0.24f), Box({-0.3f, -0.12f}, {0.3f, 0.3f}));
    c.Paint(helm, Cel(Hex(0xf2b02e)).Line(0.03f).Depth(0.08f, 0.04f));
    c.Paint(Box({-0.27f, -0.16f}, {0.27f, -0.08f}, 0.03f), Cel(Hex(0xc8861e)).Line(0.024f));
    c.Paint(Box({-0.03f, -0.24f}, {0.03f, -0.1f}, 0.01f), Cel(Hex(0xc8861e)).Line(0.02f));
    Emit(sink, "Hud/icon_hat", std::move(c));
  }
}

void DrawHud(const Sink& sink) {
  const Color navy = Hex(0x22304a);
  {  // The frame of the player's bars.
    Canvas c(kPpu, {-1.6f, -0.25f}, {1.6f, 0.25f});
    Shape frame = Box({-1.57f, -0.22f}, {1.57f, 0.22f}, 0.2f);
    c.Paint(frame, Cel(navy).Depth(0.08f, 0.03f).Line(0.03f));
    c.Stroke(Box({-1.53f, -0.18f}, {1.53f, 0.18f}, 0.17f), 0.02f, Hex(0x5a6a8a), 0.8f);
    Sliced(sink, "Hud/bar_frame", std::move(c), 24);
  }
  {
    Canvas c(kPpu, {-1.5f, -0.17f}, {1.5f, 0.17f});
    Shape groove = Box({-1.48f, -0.15f}, {1.48f, 0.15f}, 0.14f);
    c.Paint(groove,
            Cel(Hex(0x121a2a)).Tones(Hex(0x1a2438), Hex(0x0a0e18)).Depth(0.0f, 0.08f).Line(0.012f));
    Sliced(sink, "Hud/bar_back", std::move(c), 16);
  }
  struct Fill {
    const char* name;
    Color color;
  };
  for (Fill f : {Fill{"Hud/bar_health", Hex(0xe8343a)}, Fill{"Hud/bar_shield", Hex(0x3a9af0)},
                 Fill{"Hud/bar_hat", Hex(0xf2b02e)}}) {
    Canvas c(kPpu, {-1.5f, -0.17f}, {1.5f, 0.17f});
    Gloss(c, {-1.48f, -0.15f}, {1.48f, 0.15f}, 0.14f, f.color, 0.012f);
    Sliced(sink, f.name, std::move(c), 16);
  }
  for (bool boss : {false, true}) {  // Enemy bars over the fighters' heads (world space).
    Canvas c(kPpu, {-0.5f, -0.08f - (boss ? 0.05f : 0)}, {0.5f, 0.08f + (boss ? 0.08f : 0)});
    Shape frame = Box({-0.49f, -0.07f}, {0.49f, 0.07f}, 0.06f);
    if (boss) {
      for (float s : {-1.0f, 1.0f})
        c.Paint(Poly({{s * 0.3f, 0.04f}, {s * 0.4f, 0.15f}, {s * 0.42f, 0.03f}}, 0.005f),
                Cel(kGold).Line(0.014f));
      c.Paint(Poly({{-0.06f, 0.05f}, {0, 0.15f}, {0.06f, 0.05f}}, 0.005f), Cel(kGold).Line(0.014f));
    }
    c.Paint(frame, Cel(boss ? Hex(0x5a2a10) : Hex(0x1a1420))
                       .Line(0.02f)
                       .LineColor(boss ? Darker(kGold, 0.2f) : kInk)
                       .Flat());
    if (boss) c.Stroke(Box({-0.47f, -0.05f}, {0.47f, 0.05f}, 0.045f), 0.012f, kGold);
    Emit(sink, boss ? "Hud/enemy_bar_boss" : "Hud/enemy_bar_frame", std::move(c));
  }
  {
    Canvas c(kPpu, {0.0f, -0.045f}, {0.92f, 0.045f});
    Shape fill = Box({0.0f, -0.045f}, {0.92f, 0.045f}, 0.035f);
    c.Fill(fill, Ink::Linear({0, 0.045f}, Hex(0xff6a5a), {0, -0.045f}, Hex(0xc8202a)));
    c.FillClipped(Box({0.02f, 0.005f}, {0.9f, 0.03f}, 0.01f), fill, Hex(0xffffff), 0.4f);
    Emit(sink, "Hud/enemy_bar_fill", std::move(c));
  }
  {  // Pause button.
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    Shape b = Circle({0, 0}, 0.45f);
    c.Paint(b, Cel(Hex(0xf4a02a)).Line(0.035f).Depth(0.12f, 0.05f).Lift(0.3f));
    c.FillClipped(Ellipse({0, 0.2f}, {0.32f, 0.18f}), b, Hex(0xffffff), 0.3f);
    for (float x : {-0.11f, 0.11f})
      c.Paint(Box({x - 0.06f, -0.2f}, {x + 0.06f, 0.2f}, 0.035f),
              Cel(Hex(0xffffff)).Line(0.025f).Flat());
    Emit(sink, "Hud/pause", std::move(c));
  }
  {  // Headshot banner.
    Canvas c(kPpu, {-2.1f, -0.65f}, {2.1f, 0.65f});
    Color ribbon = Hex(0xd8283a);
    for (float s : {-1.0f, 1.0f}) {
      Shape tail = Poly({{s * 1.55f, 0.1f},
                         {s * 2.05f, 0.12f},
                         {s * 1.85f, -0.18f},
                         {s * 2.05f, -0.46f},
                         {s * 1.55f, -0.44f}},
                        0.01f);
      c.Paint(tail, Cel(Darker(ribbon, 0.25f)).Line(0.03f).Depth(0.06f, 0.0f));
    }
    Shape band = Poly({{-1.75f, 0.32f},
                       {0, 0.42f},
                       {1.75f, 0.32f},
                       {1.75f, -0.36f},
                       {0, -0.26f},
                       {-1.75f, -0.36f}},
                      0.03f);
    c.Paint(band, Cel(ribbon).Line(0.035f).Depth(0.12f, 0.05f));
    Shape word = c.Bake(FittedWord("HEADSHOT!", {0, 0.02f}, 0.6f, 3.2f, 0.15f), 0.08f, 2.0f);
    c.Fill(Moved(Grow(word, 0.05f), {0.02f, -0.05f}), kInk, 0.7f);
    c.Paint(word,
            Cel(Hex(0xffe04a)).Tones(Hex(0xf08a1a), Hex(0xfffbe0)).Line(0.045f).Depth(0.1f, 0.04f));
    Emit(sink, "Hud/headshot", std::move(c));
  }
  {  // The trajectory dot (white, to be tinted): a dark ring and a soft shadow around it
     // keep it readable over snow, clouds and light leaves as well as over the night.
    Canvas c(kPpu, {-0.2f, -0.2f}, {0.2f, 0.2f});
    c.Glow({0.0f, -0.01f}, 0.19f, Hex(0x10080c, 0.55f), 1.6f);
    c.Paint(Circle({0, 0}, 0.1f), Cel(Hex(0xffffff))
                                      .Tones(Hex(0xd8dce8), Hex(0xffffff))
                                      .Line(0.04f)
                                      .LineColor(Hex(0x1a1016))
                                      .Depth(0.03f, 0));
    Emit(sink, "Hud/dot", std::move(c));
  }
  {  // A support button's seat: a navy disc with a light inner rim, as the bars' frames.
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    c.Paint(Circle({0, 0}, 0.47f), Cel(navy).Depth(0.08f, 0.03f).Line(0.03f));
    c.Stroke(Circle({0, 0}, 0.42f), 0.018f, Hex(0x5a6a8a), 0.8f);
    Emit(sink, "Hud/support_slot", std::move(c));
  }
  {  // A key's cap, for the support buttons' keys.
    Canvas c(kPpu, {-0.2f, -0.2f}, {0.2f, 0.2f});
    c.Paint(Box({-0.17f, -0.15f}, {0.17f, 0.17f}, 0.06f), Cel(Hex(0x5a5f6e)).Line(0.025f).Flat());
    c.Paint(Box({-0.14f, -0.1f}, {0.14f, 0.16f}, 0.05f),
            Cel(Hex(0xf2f0ea)).Tones(Hex(0xc8c6c0), Hex(0xffffff)).Line(0.0f).Depth(0.04f, 0.02f));
    Emit(sink, "Hud/key_cap", std::move(c));
  }
  {  // The aim gauge at the archer: an upright frame, ...
    Canvas c(kPpu, {-0.2f, -1.0f}, {0.2f, 1.0f});
    Shape frame = Box({-0.17f, -0.97f}, {0.17f, 0.97f}, 0.15f);
    c.Paint(frame, Cel(navy).Depth(0.05f, 0.02f).Line(0.03f));
    c.Fill(Box({-0.1f, -0.9f}, {0.1f, 0.9f}, 0.09f),
           Ink::Linear({0, 0.9f}, Hex(0x0a0e18), {0, -0.9f}, Hex(0x1a2438)));
    Sliced(sink, "Hud/gauge_frame", std::move(c), 18);
  }
  {  // ... its fill, yellow for a soft shot to red for the strongest, ...
    Canvas c(kPpu, {-0.1f, -0.9f}, {0.1f, 0.9f});
    Shape bar = Box({-0.1f, -0.9f}, {0.1f, 0.9f}, 0.09f);
    c.Fill(bar, Ink::Linear({0, -0.9f}, Hex(0xffe04a), {0, 0.9f}, Hex(0xe8343a)));
    c.FillClipped(Box({-0.07f, -0.88f}, {-0.02f, 0.88f}, 0.02f), bar, Hex(0xffffff), 0.45f);
    Emit(sink, "Hud/gauge_fill", std::move(c));
  }
  {  // ... and the ring that fills while the hold charges a double shot.
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    c.Fill(Subtract(Circle({0, 0}, 0.46f), Circle({0, 0}, 0.3f)), Hex(0xffffff));
    Emit(sink, "Hud/charge_ring", std::move(c));
  }
  {  // Backing of the durability indicator ("3/5").
    Canvas c(kPpu, {-0.45f, -0.25f}, {0.45f, 0.25f});
    c.Paint(Box({-0.42f, -0.22f}, {0.42f, 0.22f}, 0.16f),
            Cel(Hex(0x1a1420, 0.78f)).Line(0.025f).LineColor(Hex(0xffffff, 0.85f)).Flat());
    Sliced(sink, "Hud/item_badge", std::move(c), 20);
  }
}

void DrawLogo(const Sink& sink) {
  // Shown once, large, in the menu and the about box: a coarser picture is enough.
  Canvas c(64.0f, {-3.0f, -1.8f}, {3.0f, 1.8f});
  // Two crossed arrows and a bow behind a crest.
  for (float s : {-1.0f, 1.0f}) {
    // The arrow runs from a to b; s flips x, so the two arrows cross on the centre line.
    Vec2 a{s * -2.2f, -1.3f}, b{s * 2.2f, 1.35f};
    Vec2 d = (b - a).Normalized(), n{-d.y, d.x};
    c.Paint(Capsule(a, b - d * 0.2f, 0.05f), Cel(Hex(0xd9a86a)).Line(0.03f).Depth(0.04f, 0.02f));
    c.Paint(Poly({b + d * 0.05f, b - d * 0.3f + n * 0.16f, b - d * 0.2f, b - d * 0.3f - n * 0.16f}),
            Cel(Hex(0xd8dee8)).Line(0.035f).Depth(0.06f, 0.03f));
    for (float k : {1.0f, -1.0f})
      c.Paint(Poly({a + d * 0.4f, a + d * 0.05f + n * 0.17f * k, a - d * 0.12f + n * 0.17f * k,
                    a + d * 0.15f}),
              Cel(Hex(0xe8463c)).Line(0.03f).Depth(0.04f, 0.02f));
  }
  // Baked because it is used three times: for the body, and twice in cutting out the rim.
  Shape crest = c.Bake(Blob({{0, 1.15f},
                             {1.2f, 1.0f},
                             {1.45f, 0.2f},
                             {1.1f, -0.8f},
                             {0, -1.45f},
                             {-1.1f, -0.8f},
                             {-1.45f, 0.2f},
                             {-1.2f, 1.0f}},
                            6),
                       0.14f);
  c.Paint(crest, Cel(Hex(0x2f5fc0)).Line(0.05f).Depth(0.25f, 0.08f).Lift(0.2f));
  // The crest minus a copy shrunk by 0.1 leaves a gold rim that follows its outline.
  c.Paint(Subtract(crest, Grow(crest, -0.1f)), Cel(kGold).Line(0.03f).Depth(0.05f, 0.025f));
  // A target in the crest.
  for (int i = 0; i < 3; ++i)
    c.Paint(Circle({0, -0.5f}, 0.42f - i * 0.14f),
            Cel(i % 2 ? Hex(0xfff4e0) : Hex(0xe8343a)).Line(0.02f).Depth(0.04f, 0.02f));
  // The title on a ribbon across the crest.
  Shape ribbon = Poly(
      {{-2.7f, 0.62f}, {0, 0.78f}, {2.7f, 0.62f}, {2.8f, -0.25f}, {0, -0.05f}, {-2.8f, -0.25f}},
      0.05f);
  // The ribbon's lower edge is at -0.05 in the middle, just above the target's top at -0.08, so
  // the target stays uncovered.
  c.Paint(ribbon, Cel(Hex(0xd8283a)).Line(0.05f).Depth(0.16f, 0.06f));
  // Limited to 0.72 by 4.9 to stay within the ribbon, which is 0.83 tall in the middle and at
  // least 5.4 wide.
  Shape title = c.Bake(FittedWord("ARROW DUEL", {0, 0.28f}, 0.72f, 4.9f, 0.16f), 0.08f, 2.0f);
  c.Fill(Moved(Grow(title, 0.06f), {0.03f, -0.07f}), kInk, 0.75f);
  c.Paint(title,
          Cel(Hex(0xffe04a)).Tones(Hex(0xf0881a), Hex(0xfffbe0)).Line(0.055f).Depth(0.13f, 0.05f));
  Emit(sink, "UI/logo", std::move(c));
}

}  // namespace content::art
