/*
 * Draws the Sandbox's pictures in code and stores them under names that begin with "Sandbox/".
 * MakeSandboxArt runs the painters in turn; they share no state, so their order is free. Most hand
 * Sprites a name, a bitmap size, pixels per unit, a pivot and a lambda that fills the bitmap.
 * Inside a bitmap y grows downwards, while a pivot's y is 0 at the bottom and 1 at the top. Later
 * shapes cover earlier ones, so the order of calls within a picture matters.
 */
#include "content/sandbox_art.h"

#include <cmath>
#include <vector>

#include "engine/render/sprite.h"

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Sprites;
using engine::Vec2;

namespace content {
namespace {

Color Hex(uint32_t rgb, float a = 1.0f) { return Color::Rgb(rgb, a); }

// The art's own scatter: the same picture every run, and the game's random numbers untouched.
struct Scatter {
  uint32_t state;
  float Range(float lo, float hi) {
    // Unsigned arithmetic wraps, so overflow here is well defined. The top 24 bits, which a float
    // holds exactly, are divided by 2^24 into a fraction from 0 to just under 1. Each draw depends
    // on the one before, so an added or removed Range call changes the rest of that picture.
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  }
};

// A hill line across the bitmap, closed along its bottom edge.
std::vector<Vec2> Skyline(int w, int h, float base, float amp, float phase, int steps) {
  // The three wave weights below add up to 1, so the line stays within amp of base: base 120 and
  // amp 70 keep y between 50 and 190. steps is a divisor and must be above zero.
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    float x = w * float(i) / steps;
    float t = x / w * 6.2831853f;
    float y =
        base - amp * (0.55f * std::sin(t * 1.0f + phase) + 0.3f * std::sin(t * 2.3f + phase * 2) +
                      0.15f * std::sin(t * 5.1f + phase * 3));
    pts.push_back({x, y});
  }
  // Down the right side and back along the bottom, so the outline closes without crossing itself.
  pts.push_back({float(w), float(h)});
  pts.push_back({0, float(h)});
  return pts;
}

void Sky() {
  Sprites::AddPainted("Sandbox/sky", 4, 256, 1.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
    b.FillRoundRect({0, 0}, {4, 150}, 0,
                    Paint::Linear({0, 0}, Hex(0x2b5f9e), {0, 150}, Hex(0x7db7e3)));
    // Starts at the height and colour where the upper band ends, so that no seam shows. Change
    // both together.
    b.FillRoundRect({0, 150}, {4, 256}, 0,
                    Paint::Linear({0, 150}, Hex(0x7db7e3), {0, 256}, Hex(0xf7dcae)));
  });
}

void Sun() {
  Sprites::AddPainted("Sandbox/sun", 256, 256, 64.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
    // The glow goes first and fades to nothing at its rim; the disc then covers its middle, with
    // the bright point 10 pixels up and left of the centre.
    b.FillCircle({128, 128}, 127,
                 Paint::Radial({128, 128}, 127, Hex(0xfff3c4, 0.55f), Hex(0xfff3c4, 0.0f)));
    b.FillCircle({128, 128}, 40, Paint::Radial({118, 118}, 44, Hex(0xffffff), Hex(0xffe58a)));
    b.BleedEdges();
  });
}

void Hills() {
  Sprites::AddPainted("Sandbox/hills_far", 768, 200, 30.0f, {0.5f, 0.0f}, [](Bitmap& b) {
    auto pts = Skyline(768, 200, 120, 70, 0.7f, 48);
    b.FillPolygon(pts, Paint::Linear({0, 40}, Hex(0x8fb3c4), {0, 200}, Hex(0xa9c6c9)));
    b.BleedEdges();
  });
  Sprites::AddPainted("Sandbox/hills_near", 768, 200, 32.0f, {0.5f, 0.0f}, [](Bitmap& b) {
    auto pts = Skyline(768, 200, 130, 55, 2.1f, 48);
    b.FillPolygon(pts, Paint::Linear({0, 60}, Hex(0x6fa45a), {0, 200}, Hex(0x4f8243)));
    // A few round trees on the ridge.
    Scatter rnd{7};
    for (int i = 0; i < 14; ++i) {
      float x = rnd.Range(10.0f, 758.0f);
      float t = x / 768 * 6.2831853f;
      // The ridge's height at x, written out from Skyline with base 130, amp 55 and phase 2.1; 4.2
      // and 6.3 are two and three times the phase. If the Skyline call above changes, this must
      // follow, or the trees leave the ridge.
      float y = 130 - 55 * (0.55f * std::sin(t + 2.1f) + 0.3f * std::sin(t * 2.3f + 4.2f) +
                            0.15f * std::sin(t * 5.1f + 6.3f));
      float r = rnd.Range(9.0f, 16.0f);
      b.FillCircle(
          {x, y + 4}, r,
          Paint::Radial({x - r * 0.4f, y - r * 0.3f}, r * 1.6f, Hex(0x5e9a48), Hex(0x3d6e35)));
    }
    b.BleedEdges();
  });
}

void Cloud() {
  Sprites::AddPainted("Sandbox/cloud", 256, 128, 64.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
    // One gradient in bitmap coordinates serves the puffs and the base, so the cloud is shaded as
    // a single body and not ball by ball.
    Paint fill = Paint::Linear({0, 30}, Hex(0xffffff, 0.95f), {0, 118}, Hex(0xdfe8f2, 0.95f));
    struct Puff {
      float x, y, r;
    };
    for (Puff p : {Puff{70, 80, 38}, Puff{120, 60, 50}, Puff{175, 78, 40}, Puff{210, 92, 26},
                   Puff{40, 98, 22}})
      b.FillCircle({p.x, p.y}, p.r, fill);
    b.FillRoundRect({30, 80}, {230, 118}, 19, fill);
    b.BleedEdges();
  });
}

void Ground() {
  const int w = 1664, h = 176;  // 26 x 2.75 units
  Sprites::AddPainted("Sandbox/ground", w, h, 64.0f, {0.5f, 1.0f}, [](Bitmap& b) {
    // The soil can start at 14 because the grass drawn later hides its straight top: the grass's
    // lower edge stays between 16 and 36.
    b.FillRoundRect({0, 14}, {float(w), float(h)}, 0,
                    Paint::Linear({0, 14}, Hex(0x8a5a33), {0, float(h)}, Hex(0x4e3320)));
    Scatter rnd{11};
    for (int i = 0; i < 90; ++i) {
      // Braces evaluate left to right, so x takes the first draw and y the second; in plain
      // function arguments that order would not be fixed. A stone can reach up to y 33, where the
      // grass may cover it.
      Vec2 c{rnd.Range(0.0f, float(w)), rnd.Range(40.0f, float(h - 6))};
      float r = rnd.Range(2.5f, 7.0f);
      b.FillEllipse(
          c, {r * 1.4f, r},
          Paint::Radial(c - Vec2{r * 0.4f, r * 0.4f}, r * 1.6f, Hex(0xb08a6a), Hex(0x6f5340)));
    }
    // The grass band with a wavy lower edge and a light top.
    std::vector<Vec2> grass{{0, 0}, {float(w), 0}};
    // Right to left, because the outline has just run along the top to the right corner.
    for (int i = 64; i >= 0; --i) {
      float x = w * float(i) / 64;
      grass.push_back({x, 26 + 6 * std::sin(i * 1.7f) + 4 * std::sin(i * 0.6f)});
    }
    b.FillPolygon(grass, Paint::Linear({0, 0}, Hex(0x8fd16a), {0, 34}, Hex(0x4f9a3a)));
    b.FillRoundRect({0, 0}, {float(w), 5}, 0, Hex(0xb9ec8c));
  });

  // Tufts standing on the grass line.
  Sprites::AddPainted("Sandbox/tuft", 64, 32, 64.0f, {0.5f, 0.0f}, [=](Bitmap& t) {
    for (int i = 0; i < 7; ++i) {
      float x = 8 + i * 8.0f;
      // Tips cycle through 4, 9 and 14, and odd blades lean right, even ones left. Blade 1 stands
      // at x 16 with its tip at {21, 9}.
      float tip = 4 + (i % 3) * 5.0f;
      std::vector<Vec2> blade{{x - 4, 32}, {x + 4, 32}, {x + (i % 2 ? 5.0f : -5.0f), tip}};
      t.FillPolygon(blade, Paint::Linear({0, tip}, Hex(0xa9e27b), {0, 32}, Hex(0x4f9a3a)));
    }
    t.BleedEdges();
  });
}

void Archer() {
  const Color outline = Hex(0x2a1d14);
  // Body without the bow arm: boots, legs, tunic, belt, head and hood.
  Sprites::AddPainted("Sandbox/archer", 128, 208, 64.0f, {0.5f, 0.0f}, [=](Bitmap& b) {
    // Legs and boots.
    b.FillRoundRect({44, 140}, {60, 196}, 6, Hex(0x3d4a5c));
    b.FillRoundRect({68, 140}, {84, 196}, 6, Hex(0x34404f));
    b.FillRoundRect({38, 184}, {62, 206}, 6, Hex(0x5a3a22));
    b.FillRoundRect({66, 184}, {90, 206}, 6, Hex(0x4f321d));
    // Tunic with soft shading and an outline.
    std::vector<Vec2> tunic{{36, 72}, {92, 72}, {100, 150}, {28, 150}};
    b.FillPolygon(tunic, Paint::Linear({28, 0}, Hex(0x4fa05a), {100, 0}, Hex(0x2f6e3b)));
    b.StrokePolygon(tunic, 3, outline);
    b.FillRoundRect({32, 116}, {96, 126}, 3, Hex(0x6b4424));
    b.FillRoundRect({58, 114}, {70, 128}, 2, Hex(0xe0b84a));
    // Quiver on the back with arrow feathers.
    b.FillRoundRect({22, 62}, {38, 128}, 6, Hex(0x7a4a28));
    b.StrokeRoundRect({22, 62}, {38, 128}, 6, 2, outline);
    for (float x : {24.0f, 30.0f, 35.0f})
      b.FillPolygon(std::vector<Vec2>{{x, 62}, {x + 5, 62}, {x + 2.5f, 44}}, Hex(0xd9463b));
    // Head and hood.
    b.FillCircle({64, 46}, 24, Paint::Radial({58, 40}, 30, Hex(0xf5cfa6), Hex(0xd9a57c)));
    // The lower edge of this outline passes above the eye, so the hood covers the top of the head
    // and leaves the face free.
    std::vector<Vec2> hood{{36, 50}, {40, 22}, {62, 8},  {86, 18},
                           {94, 44}, {86, 36}, {64, 26}, {44, 38}};
    b.FillPolygon(hood, Paint::Linear({40, 8}, Hex(0x3f8a4a), {90, 50}, Hex(0x275c31)));
    b.StrokeCircle({64, 46}, 24, 3, outline);
    b.FillCircle({74, 46}, 3, Hex(0x2a1d14));
    b.StrokePolyline(std::vector<Vec2>{{68, 58}, {76, 57}}, 2, Hex(0x8a4a3a));
    b.BleedEdges();
  });

  // Bow arm: sleeve, hand and bow, drawn pointing right; the pivot is the shoulder.
  Sprites::AddPainted("Sandbox/bow_arm", 128, 160, 64.0f, {0.0f, 0.5f}, [=](Bitmap& a) {
    // Part of an ellipse round {70, 80}: its ends lie near {84, 16} and {84, 144}, and its middle
    // at {104, 80}.
    std::vector<Vec2> arc;
    for (int i = 0; i <= 24; ++i) {
      float t = -1.15f + 2.3f * i / 24.0f;
      arc.push_back({70 + 34 * std::cos(t), 80 + 70 * std::sin(t)});
    }
    // The string goes first, then the bow as a dark 9 pixel stroke under a lighter 5 pixel one,
    // which leaves a 2 pixel edge on both sides. The hand comes last and covers the grip and the
    // string's middle.
    a.StrokePolyline(std::vector<Vec2>{arc.front(), {88, 80}, arc.back()}, 2, Hex(0xf2ecd8));
    a.StrokePolyline(arc, 9, Hex(0x3a220f));
    a.StrokePolyline(arc, 5, Paint::Linear({0, 10}, Hex(0xc48a4a), {0, 150}, Hex(0x8a5a2b)));
    // The sleeve is centred on y 80, the height of the pivot. Keep the two in line, or the arm
    // swings off the shoulder as it turns.
    a.FillRoundRect({0, 72}, {92, 88}, 8,
                    Paint::Linear({0, 72}, Hex(0x4fa05a), {0, 88}, Hex(0x2f6e3b)));
    a.FillCircle({98, 80}, 10, Hex(0xe9bc92));
    a.StrokeCircle({98, 80}, 10, 2.5f, outline);
    a.BleedEdges();
  });
}

void Arrow() {
  Sprites::AddPainted("Sandbox/arrow", 96, 16, 80.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
    b.FillRoundRect({10, 6.5f}, {82, 9.5f}, 1.5f,
                    Paint::Linear({0, 6}, Hex(0xd9a86a), {0, 10}, Hex(0x8a5a2b)));
    std::vector<Vec2> head{{80, 2}, {96, 8}, {80, 14}, {83, 8}};
    b.FillPolygon(head, Paint::Linear({80, 2}, Hex(0xe9eef2), {80, 14}, Hex(0x7b8794)));
    std::vector<Vec2> f1{{2, 0}, {22, 6}, {26, 8}, {8, 8}};
    // f1 mirrored about the shaft's middle at y 8: each y becomes 16 - y.
    std::vector<Vec2> f2{{2, 16}, {22, 10}, {26, 8}, {8, 8}};
    b.FillPolygon(f1, Hex(0xe2483d));
    b.FillPolygon(f2, Hex(0xb8322a));
    b.BleedEdges();
  });
}

void Targets() {
  // The wooden target, seen a little from the side: rings on a round board with a rim.
  Sprites::AddPainted("Sandbox/target", 80, 200, 64.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
    b.FillEllipse({40, 100}, {38, 98},
                  Paint::Linear({0, 0}, Hex(0xa8743f), {80, 0}, Hex(0x6b4424)));
    Color rings[] = {Hex(0xf4f1e6), Hex(0xd8423a), Hex(0xf4f1e6), Hex(0xd8423a), Hex(0xf3c83e)};
    // Largest first, as each smaller ring covers the middle of the one before. k falls from 1 to
    // 0.28, so the half-widths go from 30 down to 8.4.
    for (int i = 0; i < 5; ++i) {
      float k = 1.0f - i * 0.18f;
      // Centred 2 pixels right of the board, which leaves a rim of 10 pixels on the left and 6 on
      // the right and makes the board look turned.
      b.FillEllipse({42, 100}, {30 * k, 88 * k}, rings[i]);
    }
    b.FillEllipse({38, 80}, {6, 24}, Hex(0xffffff, 0.25f));  // a soft highlight
    b.BleedEdges();
  });

  Sprites::AddPainted("Sandbox/stand", 160, 160, 64.0f, {0.5f, 0.0f}, [=](Bitmap& s) {
    Color wood = Hex(0x7a4e2a), dark = Hex(0x4a2f19);
    // Both legs get their dark stroke before either gets its light one. Done leg by leg, the
    // second leg's dark edge would cut across the first where they meet at the top.
    s.StrokePolyline(std::vector<Vec2>{{80, 10}, {30, 156}}, 14, dark);
    s.StrokePolyline(std::vector<Vec2>{{80, 10}, {130, 156}}, 14, dark);
    s.StrokePolyline(std::vector<Vec2>{{80, 10}, {30, 156}}, 9, wood);
    s.StrokePolyline(std::vector<Vec2>{{80, 10}, {130, 156}}, 9, wood);
    s.StrokePolyline(std::vector<Vec2>{{48, 100}, {112, 100}}, 8, wood);
    s.BleedEdges();
  });

  // The flying target: rings with small wings.
  Sprites::AddPainted("Sandbox/flyer", 128, 96, 96.0f, {0.5f, 0.5f}, [=](Bitmap& m) {
    std::vector<Vec2> wingL{{40, 40}, {4, 20}, {10, 44}, {2, 58}, {40, 56}};
    std::vector<Vec2> wingR{{88, 40}, {124, 20}, {118, 44}, {126, 58}, {88, 56}};
    // Wings before rings: the disc spans x 28 to 100 and hides their inner ends at 40 and 88.
    for (auto* wing : {&wingL, &wingR}) {
      m.FillPolygon(*wing, Paint::Linear({0, 20}, Hex(0xffffff), {0, 60}, Hex(0xc9d6e3)));
      m.StrokePolygon(*wing, 2, Hex(0x5b6b7d));
    }
    for (int i = 0; i < 4; ++i) {
      Color c = i % 2 ? Hex(0xf4f1e6) : Hex(0xd8423a);
      m.FillCircle({64, 48}, 36 - i * 8.5f, c);
    }
    m.FillCircle({64, 48}, 7, Hex(0xf3c83e));
    m.StrokeCircle({64, 48}, 36, 3, Hex(0x5a2a20));
    m.BleedEdges();
  });
}

void Dummy() {
  Color burlap0 = Hex(0xe0c48f), burlap1 = Hex(0xb8955e), seam = Hex(0x6b4e2e);
  // Corner radii follow the width, so one painter fits arms and legs. The inner lambda copies the
  // colours and the size and so does not depend on Dummy's locals still existing when it runs.
  auto limb = [&](const char* name, int w, int h) {
    Sprites::AddPainted(name, w, h, 64.0f, {0.5f, 0.5f}, [=](Bitmap& b) {
      b.FillRoundRect({1, 1}, {w - 1.0f, h - 1.0f}, w * 0.45f,
                      Paint::Linear({0, 0}, burlap0, {float(w), 0}, burlap1));
      b.StrokeRoundRect({2, 2}, {w - 2.0f, h - 2.0f}, w * 0.42f, 2, seam);
      b.StrokePolyline(std::vector<Vec2>{{2, h * 0.5f}, {w - 2.0f, h * 0.5f}}, 2.5f, Hex(0x8a5a2b));
      b.BleedEdges();
    });
  };
  limb("Sandbox/dummy_arm", 18, 56);
  limb("Sandbox/dummy_leg", 22, 64);
  Sprites::AddPainted("Sandbox/dummy_torso", 56, 80, 64.0f, {0.5f, 0.5f}, [=](Bitmap& t) {
    t.FillRoundRect({2, 2}, {54, 78}, 14, Paint::Linear({0, 0}, burlap0, {56, 0}, burlap1));
    t.StrokeRoundRect({3, 3}, {53, 77}, 13, 2.5f, seam);
    t.FillRoundRect({2, 50}, {54, 58}, 2, Hex(0x8a5a2b));
    t.StrokePolyline(std::vector<Vec2>{{28, 6}, {28, 48}}, 2, seam);
    t.BleedEdges();
  });
  Sprites::AddPainted("Sandbox/dummy_head", 48, 48, 64.0f, {0.5f, 0.5f}, [=](Bitmap& h) {
    h.FillCircle({24, 24}, 22, Paint::Radial({18, 18}, 30, burlap0, burlap1));
    h.StrokeCircle({24, 24}, 21, 2.5f, seam);
    // Stitched eyes and mouth.
    for (float x : {16.0f, 30.0f}) {
      h.StrokePolyline(std::vector<Vec2>{{x - 3, 18}, {x + 3, 24}}, 2, seam);
      h.StrokePolyline(std::vector<Vec2>{{x + 3, 18}, {x - 3, 24}}, 2, seam);
    }
    h.StrokePolyline(std::vector<Vec2>{{15, 33}, {24, 36}, {33, 33}}, 2, seam);
    h.BleedEdges();
  });

  Sprites::AddPainted("Sandbox/pole", 24, 256, 64.0f, {0.5f, 0.0f}, [=](Bitmap& p) {
    p.FillRoundRect({2, 0}, {22, 256}, 4,
                    Paint::Linear({2, 0}, Hex(0x9a6a3a), {22, 0}, Hex(0x5a3a1e)));
    p.BleedEdges();
  });
}

void Ui() {
  Bitmap b(64, 64);
  b.FillRoundRect({1, 1}, {63, 63}, 16,
                  Paint::Linear({0, 0}, Hex(0xffffff), {0, 64}, Hex(0xcfd8e3)));
  b.StrokeRoundRect({2, 2}, {62, 62}, 15, 2, Hex(0x000000, 0.25f));
  b.BleedEdges();
  engine::Sprite* s = Sprites::Add("Sandbox/panel", std::move(b), 64.0f);
  // The corners reach 17 pixels in (1 of margin, 16 of radius), so a border of 20 keeps them whole
  // and leaves 24 pixels in the middle to stretch. The bitmap was moved away above and must not be
  // drawn on any more.
  s->border({20, 20, 20, 20});
}
}  // namespace

void MakeSandboxArt() {
  // The arrow stands for the whole set. The name tested here must be one that the calls below add,
  // or the art is drawn again at each call.
  if (Sprites::Has("Sandbox/arrow")) return;  // made once per run
  Sky();
  Sun();
  Hills();
  Cloud();
  Ground();
  Archer();
  Arrow();
  Targets();
  Dummy();
  Ui();
}

}  // namespace content
