#include "content/menu/menu_art.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::menu {
namespace {

using namespace content::art;

constexpr float kPpu = 100.0f;
const Color kGold = Hex(0xf4c84a);
const Color kWood = Hex(0x9a6232);
const Color kWoodDark = Hex(0x6a3a1a);

void Sliced(const Sink& sink, std::string name, Canvas&& c, float border) {
  Piece p = Finish(std::move(name), std::move(c));
  p.border = {border, border, border, border};
  sink(std::move(p));
}

// Planks along x inside a shape: the grain lines only lengthen when the picture is sliced.
void Grain(Canvas& c, const Shape& area, float y0, float y1, int lines) {
  for (int i = 0; i < lines; ++i) {
    float y = y0 + (y1 - y0) * (i + 0.5f) / lines;
    c.FillClipped(Box({-9, y - 0.008f}, {9, y + 0.008f}), area, kWoodDark, 0.4f);
  }
}

void TabBar(const Sink& sink) {
  Canvas c(kPpu, {-2.0f, -0.7f}, {2.0f, 0.7f});
  Shape bar = Box({-1.98f, -0.68f}, {1.98f, 0.6f}, 0.12f);
  c.Paint(bar, Cel(Hex(0x7a4a24)).Line(0.04f).Depth(0.2f, 0.05f).Lift(0.1f));
  Grain(c, bar, -0.6f, 0.5f, 6);
  // A gold rail along the top edge.
  c.Paint(Box({-1.98f, 0.5f}, {1.98f, 0.62f}, 0.05f), Cel(kGold).Line(0.025f).Depth(0.05f, 0.02f));
  Sliced(sink, "Menu/tabbar", std::move(c), 50);
}

// White wood, so the tab's tint is its colour: a plaque with a rounded top.
void Tab(const Sink& sink) {
  Canvas c(kPpu, {-1.0f, -0.8f}, {1.0f, 0.8f});
  Shape plaque = Box({-0.96f, -0.76f}, {0.96f, 0.76f}, 0.32f);
  c.Paint(plaque, Cel(Hex(0xf2e2c4)).Line(0.04f).LineColor(Hex(0x4a2a14)).Depth(0.22f, 0.06f));
  c.Stroke(Box({-0.82f, -0.62f}, {0.82f, 0.62f}, 0.22f), 0.025f, Hex(0xb8884a), 0.8f);
  c.FillClipped(Box({-0.9f, 0.25f}, {0.9f, 0.7f}, 0.2f), plaque, Hex(0xffffff), 0.35f);
  Sliced(sink, "Menu/tab", std::move(c), 40);
}

void Bow(Canvas& c, Vec2 at, float k) {
  std::vector<Vec2> limb = ArcPoints(at + Vec2{-0.12f * k, 0}, {0.3f * k, 0.46f * k}, -72, 72, 16);
  c.Paint(Path(limb, 0.045f * k), Cel(Hex(0xb0702e)).Line(0.025f).Depth(0.03f, 0.015f));
  c.Paint(Path({limb.front(), limb.back()}, 0.01f * k), Cel(Hex(0xf0e8d8)).Line(0.012f).Flat());
  c.Paint(Box(at + Vec2{0.12f * k, -0.06f * k}, at + Vec2{0.22f * k, 0.06f * k}, 0.02f),
          Cel(Hex(0x5a3418)).Line(0.015f));
}

void ArrowAcross(Canvas& c, Vec2 from, Vec2 to, float w) {
  Vec2 d = (to - from).Normalized(), n{-d.y, d.x};
  c.Paint(Capsule(from, to - d * 0.1f, w), Cel(Hex(0xe8c890)).Line(0.02f).Flat());
  c.Paint(
      Poly({to + d * 0.04f, to - d * 0.16f + n * 0.09f, to - d * 0.1f, to - d * 0.16f - n * 0.09f}),
      Cel(Hex(0xdfe6ee)).Line(0.02f).Depth(0.03f, 0.01f));
  for (float s : {1.0f, -1.0f})
    c.Paint(Poly({from + d * 0.16f, from + d * 0.02f + n * 0.08f * s,
                  from - d * 0.06f + n * 0.08f * s, from + d * 0.06f}),
            Cel(Hex(0xe8463c)).Line(0.018f).Flat());
}

void TabIcons(const Sink& sink) {
  {  // Weapons: a bow with an arrow nocked.
    Canvas c(kPpu, {-0.6f, -0.6f}, {0.6f, 0.6f});
    Bow(c, {-0.05f, 0}, 1.0f);
    ArrowAcross(c, {-0.28f, -0.02f}, {0.5f, 0.05f}, 0.02f);
    Emit(sink, "Menu/tab_weapon", std::move(c));
  }
  {  // Armour: a breastplate.
    Canvas c(kPpu, {-0.6f, -0.6f}, {0.6f, 0.6f});
    Shape plate = Blob({{-0.34f, 0.4f},
                        {-0.1f, 0.3f},
                        {0.1f, 0.3f},
                        {0.34f, 0.4f},
                        {0.42f, 0.1f},
                        {0.3f, -0.42f},
                        {0, -0.5f},
                        {-0.3f, -0.42f},
                        {-0.42f, 0.1f}},
                       5);
    c.Paint(plate, Cel(Hex(0xb8c4d0)).Line(0.035f).Depth(0.12f, 0.05f));
    c.PaintClipped(Box({-0.03f, -0.6f}, {0.03f, 0.3f}), plate, Cel(Hex(0x8a96a4)).Line(0.0f));
    c.Paint(Box({-0.36f, -0.18f}, {0.36f, -0.08f}, 0.03f), Cel(Hex(0x8a5a2a)).Line(0.02f));
    c.Paint(Circle({0, -0.13f}, 0.06f), Cel(kGold).Line(0.018f));
    for (float s : {-1.0f, 1.0f})
      c.Paint(Ellipse({s * 0.38f, 0.34f}, {0.16f, 0.11f}, s * 20),
              Cel(Hex(0xd0dae4)).Line(0.03f).Depth(0.05f, 0.02f));
    Emit(sink, "Menu/tab_outfit", std::move(c));
  }
  {  // Battle: two crossed swords.
    Canvas c(kPpu, {-0.6f, -0.6f}, {0.6f, 0.6f});
    for (float s : {-1.0f, 1.0f}) {
      Vec2 hilt{s * -0.34f, -0.36f}, tip{s * 0.38f, 0.42f};
      Vec2 d = (tip - hilt).Normalized(), n{-d.y, d.x};
      Vec2 guard = hilt + d * 0.2f;
      c.Paint(Poly({guard + n * 0.055f, tip - d * 0.1f + n * 0.04f, tip, tip - d * 0.1f - n * 0.04f,
                    guard - n * 0.055f}),
              Cel(Hex(0xe4eaf2)).Line(0.03f).Depth(0.04f, 0.02f));
      c.Paint(Capsule(guard + n * 0.16f, guard - n * 0.16f, 0.035f), Cel(kGold).Line(0.025f));
      c.Paint(Capsule(hilt, guard, 0.04f), Cel(Hex(0x6a3a1a)).Line(0.025f));
      c.Paint(Circle(hilt - d * 0.03f, 0.05f), Cel(kGold).Line(0.02f));
    }
    Emit(sink, "Menu/tab_battle", std::move(c));
  }
  {  // Supports: a potion.
    Canvas c(kPpu, {-0.6f, -0.6f}, {0.6f, 0.6f});
    Shape flask = Union(Circle({0, -0.14f}, 0.34f), Box({-0.1f, 0.1f}, {0.1f, 0.42f}, 0.03f));
    c.Paint(flask, Cel(Hex(0xe8f4ff, 0.95f)).Line(0.035f).Depth(0.04f, 0.03f));
    Shape liquid = Intersect(Circle({0, -0.14f}, 0.28f), Box({-0.4f, -0.5f}, {0.4f, -0.04f}));
    c.Paint(liquid, Cel(Hex(0x3ab84a)).Line(0).Depth(0.1f, 0.03f));
    c.Paint(Box({-0.13f, 0.4f}, {0.13f, 0.52f}, 0.03f), Cel(Hex(0xa06a3a)).Line(0.025f));
    c.Fill(Ellipse({-0.14f, -0.02f}, {0.05f, 0.1f}, 20), Hex(0xffffff), 0.7f);
    for (Vec2 b : {Vec2{0.06f, -0.2f}, Vec2{-0.06f, -0.3f}, Vec2{0.12f, -0.08f}})
      c.Fill(Circle(b, 0.03f), Hex(0xd8ffd0), 0.8f);
    Emit(sink, "Menu/tab_support", std::move(c));
  }
}

void Gift(const Sink& sink, const char* name) {
  Canvas c(kPpu, {-0.6f, -0.6f}, {0.6f, 0.6f});
  const Color red = Hex(0xe8343a);
  Shape box = Box({-0.4f, -0.5f}, {0.4f, 0.1f}, 0.04f);
  c.Paint(box, Cel(red).Line(0.035f).Depth(0.12f, 0.04f));
  Shape lid = Box({-0.46f, 0.06f}, {0.46f, 0.24f}, 0.04f);
  c.Paint(lid, Cel(Lighter(red, 0.1f)).Line(0.035f).Depth(0.06f, 0.03f));
  c.PaintClipped(Box({-0.07f, -0.6f}, {0.07f, 0.3f}), Union(box, lid), Cel(kGold).Line(0.0f));
  for (float s : {-1.0f, 1.0f})
    c.Paint(Ellipse({s * 0.15f, 0.34f}, {0.16f, 0.09f}, s * -28),
            Cel(kGold).Line(0.03f).Depth(0.04f, 0.02f));
  c.Paint(Circle({0, 0.28f}, 0.07f), Cel(Darker(kGold, 0.15f)).Line(0.025f));
  Emit(sink, name, std::move(c));
}

// A mode card: a coloured frame around a lighter face, a band for the title.
void Card(const Sink& sink, const char* name, Color frameColor, Color face) {
  Canvas c(kPpu, {-1.5f, -1.8f}, {1.5f, 1.8f});
  Shape frame = Box({-1.46f, -1.76f}, {1.46f, 1.76f}, 0.3f);
  c.Paint(frame, Cel(frameColor).Line(0.045f).Depth(0.18f, 0.06f).Lift(0.15f));
  Shape inner = Box({-1.28f, -1.58f}, {1.28f, 1.58f}, 0.2f);
  c.Paint(Grow(inner, 0.04f), Cel(Darker(frameColor, 0.45f)).Line(0.0f).Flat());
  c.Paint(inner, Cel(face).Line(0.0f).Depth(0.0f, 0.0f));
  // A soft light from the top and a darker foot, so the face is not flat.
  c.FillClipped(Box({-1.3f, 0.4f}, {1.3f, 1.6f}), inner, Hex(0xffffff), 0.12f);
  c.FillClipped(Box({-1.3f, -1.6f}, {1.3f, -0.9f}), inner, Hex(0x000000), 0.12f);
  for (Vec2 k : {Vec2{-1.3f, 1.58f}, Vec2{1.3f, 1.58f}, Vec2{-1.3f, -1.58f}, Vec2{1.3f, -1.58f}})
    c.Paint(Circle(k, 0.08f), Cel(kGold).Line(0.02f).Depth(0.04f, 0.02f));
  Sliced(sink, name, std::move(c), 70);
}

// A banner in light tones, tinted by whoever shows it: the mode cards' titles.
void Banner(const Sink& sink) {
  Canvas c(kPpu, {-2.2f, -0.55f}, {2.2f, 0.55f});
  const Color cloth = Hex(0xf4f0ec);
  for (float s : {-1.0f, 1.0f}) {  // the swallow tails, folded behind
    Shape tail = Poly({{s * 1.5f, 0.12f},
                       {s * 2.16f, 0.12f},
                       {s * 1.92f, -0.17f},
                       {s * 2.16f, -0.48f},
                       {s * 1.5f, -0.48f}},
                      0.02f);
    c.Paint(tail, Cel(Darker(cloth, 0.28f)).Line(0.035f).Depth(0.06f, 0.02f));
    c.Paint(Poly({{s * 1.62f, 0.12f}, {s * 1.82f, -0.26f}, {s * 1.82f, 0.12f}}),
            Cel(Darker(cloth, 0.5f)).Line(0.02f).Flat());
  }
  Shape band = Poly({{-1.86f, -0.26f}, {1.86f, -0.26f}, {1.94f, 0.46f}, {-1.94f, 0.46f}}, 0.05f);
  c.Paint(band, Cel(cloth).Line(0.035f).Depth(0.14f, 0.05f).Lift(0.2f));
  c.FillClipped(Box({-2.0f, 0.3f}, {2.0f, 0.37f}), band, Hex(0xffffff), 0.5f);
  c.FillClipped(Box({-2.0f, -0.2f}, {2.0f, -0.16f}), band, Darker(cloth, 0.5f), 0.5f);
  Emit(sink, "Menu/banner", std::move(c));
}

void Castle(const Sink& sink) {
  Canvas c(kPpu, {-0.8f, -0.8f}, {0.8f, 0.8f});
  const Color stone = Hex(0xd8d4cc), roof = Hex(0x3a7ad8);
  c.Paint(Ellipse({0, -0.66f}, {0.72f, 0.1f}), Cel(Hex(0x4aa84a)).Line(0.03f).Flat());
  Shape keep = Box({-0.34f, -0.66f}, {0.34f, 0.22f});
  for (float x : {-0.26f, -0.09f, 0.09f, 0.26f})
    keep = Union(keep, Box({x - 0.06f, 0.2f}, {x + 0.06f, 0.32f}));
  c.Paint(keep, Cel(stone).Line(0.035f).Depth(0.12f, 0.04f));
  for (float s : {-1.0f, 1.0f}) {
    Shape tower = Box({s * 0.42f - 0.14f, -0.66f}, {s * 0.42f + 0.14f, 0.36f});
    c.Paint(tower, Cel(Darker(stone, 0.05f)).Line(0.035f).Depth(0.08f, 0.03f));
    c.Paint(Poly({{s * 0.42f - 0.2f, 0.34f}, {s * 0.42f, 0.7f}, {s * 0.42f + 0.2f, 0.34f}}, 0.01f),
            Cel(roof).Line(0.035f).Depth(0.08f, 0.03f));
    c.Paint(Box({s * 0.42f - 0.035f, 0.0f}, {s * 0.42f + 0.035f, 0.14f}, 0.03f),
            Cel(Hex(0x3a2a2a)).Line(0.0f).Flat());
  }
  c.Paint(Union(Box({-0.12f, -0.66f}, {0.12f, -0.34f}), Circle({0, -0.34f}, 0.12f)),
          Cel(Hex(0x7a4a24)).Line(0.03f).Depth(0.04f, 0.0f));
  c.Paint(Path({{0.42f, 0.68f}, {0.42f, 0.86f}}, 0.012f), Cel(Hex(0x5a3418)).Line(0.0f).Flat());
  c.Paint(Poly({{0.43f, 0.86f}, {0.66f, 0.8f}, {0.43f, 0.74f}}), Cel(Hex(0xe8343a)).Line(0.02f));
  Emit(sink, "Menu/mode_campain", std::move(c));
}

void Skull(const Sink& sink) {
  Canvas c(kPpu, {-0.8f, -0.8f}, {0.8f, 0.8f});
  c.Glow({0, 0}, 0.8f, Hex(0xff4a6a, 0.55f));
  // Two horns behind it.
  for (float s : {-1.0f, 1.0f})
    c.Paint(TaperedPath({{s * 0.3f, 0.2f}, {s * 0.58f, 0.34f}, {s * 0.66f, 0.62f}},
                        {0.12f, 0.07f, 0.015f}),
            Cel(Hex(0xe8dcc0)).Line(0.03f).Depth(0.05f, 0.02f));
  Shape head = Union(Circle({0, 0.08f}, 0.44f), Box({-0.26f, -0.5f}, {0.26f, -0.1f}, 0.1f));
  c.Paint(head, Cel(Hex(0xf4eee0)).Line(0.04f).Depth(0.12f, 0.04f));
  for (float s : {-1.0f, 1.0f}) {
    c.Paint(Ellipse({s * 0.17f, 0.02f}, {0.13f, 0.11f}, s * -15), Cel(Hex(0x2a1a22)).Flat());
    c.Fill(Circle({s * 0.17f, 0.02f}, 0.045f), Hex(0xff3a4a), 1.0f);
  }
  c.Paint(Poly({{0, -0.1f}, {0.06f, -0.22f}, {-0.06f, -0.22f}}), Cel(Hex(0x2a1a22)).Flat());
  for (float x : {-0.16f, -0.05f, 0.06f, 0.17f})
    c.Fill(Box({x - 0.012f, -0.48f}, {x + 0.012f, -0.32f}), Hex(0x6a5a5a), 0.9f);
  Emit(sink, "Menu/mode_nightmare", std::move(c));
}

void Pips(const Sink& sink) {
  {
    Canvas c(kPpu, {-0.25f, -0.25f}, {0.25f, 0.25f});
    c.Paint(Circle({0, 0}, 0.17f),
            Cel(Hex(0x3a3040)).Line(0.03f).Tones(Hex(0x2a2230), Hex(0x6a5a70)));
    Emit(sink, "Menu/pip", std::move(c));
  }
  {
    Canvas c(kPpu, {-0.25f, -0.25f}, {0.25f, 0.25f});
    c.Paint(Circle({0, 0}, 0.19f), Cel(kGold).Line(0.03f).Depth(0.06f, 0.03f));
    c.Fill(Ellipse({-0.06f, 0.07f}, {0.06f, 0.035f}, 30), Hex(0xffffff), 0.8f);
    Emit(sink, "Menu/pip_done", std::move(c));
  }
  {
    Canvas c(kPpu, {-0.25f, -0.25f}, {0.25f, 0.25f});
    c.Paint(Circle({0, 0}, 0.22f), Cel(Hex(0xd8283a)).Line(0.03f).Depth(0.06f, 0.03f));
    Shape crown = Poly({{-0.13f, -0.08f},
                        {-0.14f, 0.1f},
                        {-0.06f, 0.02f},
                        {0, 0.13f},
                        {0.06f, 0.02f},
                        {0.14f, 0.1f},
                        {0.13f, -0.08f}},
                       0.01f);
    c.Paint(crown, Cel(kGold).Line(0.02f).Depth(0.03f, 0.01f));
    Emit(sink, "Menu/pip_boss", std::move(c));
  }
}

void Plates(const Sink& sink) {
  {
    Canvas c(kPpu, {-1.5f, -0.4f}, {1.5f, 0.4f});
    Shape plate = Box({-1.47f, -0.37f}, {1.47f, 0.37f}, 0.22f);
    c.Paint(plate, Cel(Hex(0x22304a, 0.9f)).Line(0.035f).Depth(0.12f, 0.03f));
    c.Stroke(Box({-1.41f, -0.31f}, {1.41f, 0.31f}, 0.18f), 0.02f, Hex(0x5a6a8a), 0.8f);
    c.FillClipped(Box({-1.5f, 0.1f}, {1.5f, 0.4f}), plate, Hex(0xffffff), 0.06f);
    Sliced(sink, "Menu/plate", std::move(c), 36);
  }
  {  // The coin counter: a plate with a gold rim.
    Canvas c(kPpu, {-1.5f, -0.45f}, {1.5f, 0.45f});
    Shape plate = Box({-1.46f, -0.41f}, {1.46f, 0.41f}, 0.38f);
    c.Paint(plate, Cel(Hex(0x1e2a40, 0.92f)).Line(0.035f).Depth(0.12f, 0.03f));
    c.Stroke(Box({-1.4f, -0.35f}, {1.4f, 0.35f}, 0.33f), 0.03f, kGold, 0.9f);
    Sliced(sink, "Menu/coin_board", std::move(c), 44);
  }
  {
    Canvas c(kPpu, {-0.35f, -0.35f}, {0.35f, 0.35f});
    Shape b = Circle({0, 0}, 0.31f);
    c.Paint(b, Cel(Hex(0x4ac05a)).Line(0.035f).Depth(0.1f, 0.04f).Lift(0.3f));
    c.Paint(Union(Box({-0.16f, -0.045f}, {0.16f, 0.045f}, 0.02f),
                  Box({-0.045f, -0.16f}, {0.045f, 0.16f}, 0.02f)),
            Cel(Hex(0xffffff)).Line(0.025f).Flat());
    Emit(sink, "Menu/plus", std::move(c));
  }
  {  // A list's switch: a parchment tab with a wooden rim.
    Canvas c(kPpu, {-1.2f, -0.45f}, {1.2f, 0.45f});
    Shape tab = Box({-1.16f, -0.41f}, {1.16f, 0.41f}, 0.22f);
    c.Paint(tab, Cel(kWood).Line(0.035f).Depth(0.1f, 0.03f));
    Shape face = Box({-1.04f, -0.3f}, {1.04f, 0.3f}, 0.14f);
    c.Paint(face, Cel(Hex(0xf8ead0)).Line(0.02f).LineColor(kWoodDark).Depth(0.08f, 0.0f));
    Sliced(sink, "Menu/sub_tab", std::move(c), 36);
  }
}

void Buttons(const Sink& sink) {
  {  // Settings: a gear on a round orange button, as the battle's pause.
    Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    Shape b = Circle({0, 0}, 0.45f);
    c.Paint(b, Cel(Hex(0xf4a02a)).Line(0.035f).Depth(0.12f, 0.05f).Lift(0.3f));
    c.FillClipped(Ellipse({0, 0.2f}, {0.32f, 0.18f}), b, Hex(0xffffff), 0.3f);
    std::vector<Shape> teeth{Circle({0, 0}, 0.2f)};
    for (int i = 0; i < 8; ++i)
      teeth.push_back(Rotated(Box({-0.05f, 0.14f}, {0.05f, 0.28f}, 0.02f), i * 45.0f));
    c.Paint(Subtract(Union(std::move(teeth)), Circle({0, 0}, 0.085f)),
            Cel(Hex(0xffffff)).Line(0.025f).Flat());
    Emit(sink, "Menu/gear", std::move(c));
  }
  {  // A page arrow.
    Canvas c(kPpu, {-0.45f, -0.45f}, {0.45f, 0.45f});
    Shape b = Circle({0, 0}, 0.4f);
    c.Paint(b, Cel(Hex(0x3a8fdc)).Line(0.035f).Depth(0.12f, 0.04f).Lift(0.3f));
    c.FillClipped(Ellipse({0, 0.18f}, {0.28f, 0.15f}), b, Hex(0xffffff), 0.3f);
    c.Paint(Poly({{-0.1f, 0.2f}, {0.18f, 0.0f}, {-0.1f, -0.2f}}, 0.04f),
            Cel(Hex(0xffffff)).Line(0.025f).Flat());
    Emit(sink, "Menu/arrow", std::move(c));
  }
  {  // Crossed arrows: the archer's damage.
    Canvas c(kPpu, {-0.3f, -0.3f}, {0.3f, 0.3f});
    ArrowAcross(c, {-0.24f, -0.24f}, {0.25f, 0.25f}, 0.025f);
    ArrowAcross(c, {0.24f, -0.24f}, {-0.25f, 0.25f}, 0.025f);
    Emit(sink, "Menu/icon_damage", std::move(c));
  }
  {  // The archer's shadow on the grass.
    Canvas c(kPpu, {-1.2f, -0.25f}, {1.2f, 0.25f});
    c.Glow({0, 0}, 1.15f, Hex(0x1a2a10, 0.5f), 1.6f);
    Piece p = Finish("Menu/shadow", std::move(c));
    sink(std::move(p));
  }
}

}  // namespace

void DrawMenuArt(const Sink& sink) {
  TabBar(sink);
  Tab(sink);
  TabIcons(sink);
  Gift(sink, "Menu/gift");
  Card(sink, "Menu/card_campain", Hex(0x2f7ad8), Hex(0xeaf2fb));
  Card(sink, "Menu/card_nightmare", Hex(0x7a2ad0), Hex(0xf0e8f8));
  Banner(sink);
  Castle(sink);
  Skull(sink);
  Pips(sink);
  Plates(sink);
  Buttons(sink);
}

void EnsureMenuArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures(DrawMenuArt);
}

}  // namespace content::menu
