// The ad layer's pictures, drawn by code: the channel looks of the panels, close buttons,
// the imitation ads and the stand-in's test card.
#include "ads/zeq/zeq_art.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace ZEQAdManager {
namespace {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Vec2;

// One channel's style: the tag ends its sprite names, and the accent colours both the panel's
// header and the close button.
struct Look {
  const char* tag;
  uint32_t accent;
  bool dark;  // dark body, white words
  // Size of the panel picture in pixels.
  int w, h;
};
// The channels' looks, and the plain one of channels without a look of their own.
constexpr std::array<Look, 6> kLooks = {{{"huawei", 0xcf0a2c, false, 900, 600},
                                         {"xiaomi", 0xff6900, false, 860, 580},
                                         {"vivo", 0x415fff, true, 920, 620},
                                         {"oppo", 0x1ba784, false, 880, 600},
                                         {"p_4399", 0xf0a020, true, 840, 560},
                                         {"plain", 0x4a5060, false, 900, 600}}};

// Paints from back to front: shadow, edge, body, header. The body lies 3 pixels inside the edge
// shape, which leaves a thin border showing.
Bitmap Panel(const Look& l) {
  Bitmap b(l.w, l.h);
  Color accent = Color::Rgb(l.accent);
  Color body = l.dark ? Color::Rgb(0x1d2333) : Color::Rgb(0xfbfbfd);
  Color edge = l.dark ? Color::Rgb(0x0e121c) : Color::Rgb(0xd9dde6);
  float w = float(l.w), h = float(l.h);
  b.FillRoundRect({6, 10}, {w - 6, h - 2}, 34, Color{0, 0, 0, 0.28f});  // shadow
  b.FillRoundRect({2, 2}, {w - 2, h - 8}, 32, edge);
  b.FillRoundRect({5, 5}, {w - 5, h - 11}, 30,
                  Paint::Linear({0, 0}, body, {0, h}, Color::Lerp(body, edge, 0.35f)));
  // The channel's coloured header with a soft shine.
  b.FillRoundRect({5, 5}, {w - 5, 96}, 30,
                  Paint::Linear({0, 5}, Color::Lerp(accent, {1, 1, 1, 1}, 0.18f), {0, 96}, accent));
  // Squares off the header's lower corners: with a radius of 30 they begin to curve at 66, and
  // this band covers 60 to 96.
  b.FillPolygon(std::array<Vec2, 4>{Vec2{5, 60}, {w - 5, 60}, {w - 5, 96}, {5, 96}}, accent);
  b.FillRoundRect({28, 18}, {w * 0.45f, 34}, 8, Color{1, 1, 1, 0.18f});
  b.FillRoundRect({5, 96}, {w - 5, 100}, 0, accent.WithAlpha(0.6f));
  b.BleedEdges();
  return b;
}

// A round button with a cross of two strokes; the first circle, 2 pixels lower and slightly
// larger, is its shadow.
Bitmap Close(uint32_t rgb) {
  Bitmap b(64, 64);
  Color accent = Color::Rgb(rgb);
  b.FillCircle({32, 33}, 29, Color{0, 0, 0, 0.25f});
  b.FillCircle({32, 31}, 28,
               Paint::Radial({26, 24}, 34, Color::Lerp(accent, {1, 1, 1, 1}, 0.35f), accent));
  b.StrokeCircle({32, 31}, 27, 2.5f, Color{1, 1, 1, 0.85f});
  std::array<Vec2, 2> a{Vec2{21, 20}, {43, 42}}, c{Vec2{43, 20}, {21, 42}};
  b.StrokePolyline(a, 5.5f, Color{1, 1, 1, 1});
  b.StrokePolyline(c, 5.5f, Color{1, 1, 1, 1});
  b.BleedEdges();
  return b;
}

// A made-up product banner: a coloured card, a round badge and a "download" pill.
Bitmap TestAd(int i) {
  const uint32_t tops[] = {0xff7a45, 0x36cfc9, 0x9254de, 0x73d13d};
  const uint32_t bottoms[] = {0xd4380d, 0x08979c, 0x531dab, 0x389e0d};
  Bitmap b(1000, 150);
  // The remainder keeps the index inside the four colour pairs, so picture 4 would look like
  // picture 0.
  Color top = Color::Rgb(tops[i % 4]), bottom = Color::Rgb(bottoms[i % 4]);
  b.FillRoundRect({0, 0}, {1000, 150}, 22, Paint::Linear({0, 0}, top, {0, 150}, bottom));
  // Six faint bubbles: the centres step 70 to the right from 620 to 970, the heights repeat 40,
  // 65, 90, and the radii alternate between 18 and 24.
  for (int k = 0; k < 6; ++k)
    b.FillCircle({620.0f + 70 * k, 40.0f + 25 * (k % 3)}, 18.0f + 6 * (k % 2),
                 Color{1, 1, 1, 0.10f});
  b.FillCircle({80, 75}, 52, Color{1, 1, 1, 0.95f});
  b.FillCircle({80, 75}, 40,
               Paint::Radial({70, 62}, 46, Color::Lerp(top, {1, 1, 1, 1}, 0.3f), bottom));
  // Three points, so this draws a triangle.
  std::array<Vec2, 3> star{Vec2{80, 48}, {104, 96}, {56, 96}};
  b.FillPolygon(star, Color{1, 1, 1, 0.95f});
  b.FillRoundRect({160, 38}, {560, 64}, 13, Color{1, 1, 1, 0.92f});
  b.FillRoundRect({160, 84}, {460, 104}, 10, Color{1, 1, 1, 0.6f});
  b.FillRoundRect({790, 45}, {960, 105}, 30, Color{1, 1, 1, 1});
  b.FillRoundRect({806, 58}, {944, 92}, 17, bottom);
  b.BleedEdges();
  return b;
}

// The stand-in's card: a dark glass card with a yellow-black "test" band on top.
Bitmap Card() {
  Bitmap b(1100, 640);
  b.FillRoundRect({8, 14}, {1092, 638}, 40, Color{0, 0, 0, 0.35f});
  b.FillRoundRect({0, 0}, {1100, 630}, 40,
                  Paint::Linear({0, 0}, Color::Rgb(0x2b3147), {0, 630}, Color::Rgb(0x161a28)));
  b.StrokeRoundRect({3, 3}, {1097, 627}, 38, 4, Color::Rgb(0xffd23f).WithAlpha(0.85f));
  // The stripes start left of the card and run past its right edge, so the slant leaves no bare
  // corner at either end. Each is 20 wide at a spacing of 40 and leans 30 to the right on its way
  // down.
  for (int k = -2; k < 30; ++k) {
    float x = 40.0f * k;
    std::array<Vec2, 4> stripe{Vec2{x, 8}, {x + 20, 8}, {x + 50, 52}, {x + 30, 52}};
    // Odd stripes are yellow. That holds for k = -1 too, since its remainder is -1 and not 0.
    b.FillPolygon(stripe, k % 2 ? Color::Rgb(0xffd23f) : Color::Rgb(0x222222));
  }
  b.BleedEdges();
  return b;
}

// Plain opaque white without a shape, so its small size loses nothing when stretched.
Bitmap Strip() {
  Bitmap b(8, 8);
  b.Clear(Color{1, 1, 1, 1});
  return b;
}

}  // namespace

void MakeZEQArt() {
  // One sprite stands for the whole set, so later calls return at once and both DesktopAdCard
  // builders can call this freely. A picture added to the set has to be made in this same pass.
  if (engine::Sprites::Has("zeq/card")) return;
  for (const Look& l : kLooks) {
    // The tag completes the name: "plain" gives "zeq/panel_plain" and "zeq/close_plain".
    engine::Sprites::Add(std::string("zeq/panel_") + l.tag, Panel(l));
    engine::Sprites::Add(std::string("zeq/close_") + l.tag, Close(l.accent));
  }
  for (int i = 0; i < 4; ++i) engine::Sprites::Add("zeq/test_ad_" + std::to_string(i), TestAd(i));
  engine::Sprites::Add("zeq/card", Card());
  engine::Sprites::Add("zeq/strip", Strip());
}

}  // namespace ZEQAdManager
