#include "content/popups/shop_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/parts.h"

namespace content::popups {
namespace {

using namespace content::art;

constexpr float kPpu = 100.0f;
// The rows show hats, shields, armours and supports about 120 px across at 1080p; the bows,
// taller, are as large in the catalogue's own pictures.
constexpr float kIconPpu = 120.0f;
const Color kGold = Hex(0xf6c83a);
const Color kGoldDark = Hex(0xc8861e);
const Color kWood = Hex(0x9a6232);

std::vector<Vec2> Star(Vec2 at, int points, float outer, float inner, float turn = 90.0f) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i)
    pts.push_back(at + Vec2::FromAngleDeg(turn + i * 180.0f / points) * (i % 2 ? inner : outer));
  return pts;
}

// A row's card: a rim of `rim`, a face of `face` lighter towards the top, a gloss band.
void Card(const Sink& sink, const char* name, Color rim, Color face) {
  Canvas c(kPpu, {-1.3f, -1.65f}, {1.3f, 1.65f});
  Shape outer = Box({-1.26f, -1.61f}, {1.26f, 1.61f}, 0.26f);
  c.Paint(outer, Cel(rim).Line(0.035f).Depth(0.1f, 0.04f).Lift(0.2f));
  Shape inner = Box({-1.14f, -1.49f}, {1.14f, 1.49f}, 0.18f);
  c.Fill(inner, Ink::Linear({0, 1.49f}, Lighter(face, 0.25f), {0, -1.49f}, Darker(face, 0.12f)));
  c.Stroke(inner, 0.025f, Darker(rim, 0.35f), 0.8f);
  c.FillClipped(Box({-1.2f, 0.95f}, {1.2f, 1.5f}), inner, Hex(0xffffff), 0.16f);
  // Studs at the corners, as on the popups' frames.
  for (Vec2 k :
       {Vec2{-1.14f, 1.49f}, Vec2{1.14f, 1.49f}, Vec2{-1.14f, -1.49f}, Vec2{1.14f, -1.49f}})
    c.Paint(Circle(k, 0.055f), Cel(Hex(0xf4d27a)).Line(0.015f).Depth(0.025f, 0.012f));
  EmitSliced(sink, name, std::move(c), 44);
}

void Well(const Sink& sink) {
  Canvas c(kPpu, {-0.8f, -0.8f}, {0.8f, 0.8f});
  Shape disc = Circle({0, 0}, 0.74f);
  c.Fill(disc, Ink::Radial({0, 0.1f}, 0.74f, Hex(0x000000, 0.12f), Hex(0x000000, 0.3f)));
  // Shadow inside the top edge, light along the bottom: a hollow.
  c.FillClipped(Subtract(disc, Circle({0, -0.06f}, 0.72f)), disc, Hex(0x000000), 0.35f);
  c.Stroke(Arc({0, 0}, 0.735f, 200, 340, 0.01f), 0.02f, Hex(0xffffff), 0.45f);
  Emit(sink, "Shop/well", std::move(c));
}

void Lock(const Sink& sink) {
  Canvas c(kPpu, {-0.35f, -0.42f}, {0.35f, 0.42f});
  const Color steel = Hex(0xb8c2d0);
  c.Paint(Arc({0, 0.05f}, 0.18f, 0, 180, 0.055f), Cel(steel).Line(0.025f).Depth(0.04f, 0.02f));
  c.Paint(Box({-0.055f - 0.18f, -0.02f}, {-0.125f, 0.06f}), Cel(steel).Line(0.025f).Flat());
  c.Paint(Box({0.125f, -0.02f}, {0.235f, 0.06f}), Cel(steel).Line(0.025f).Flat());
  Shape body = Box({-0.3f, -0.38f}, {0.3f, 0.05f}, 0.08f);
  c.Paint(body, Cel(kGold).Line(0.03f).Depth(0.1f, 0.035f).Lift(0.2f));
  Shape hole =
      Union(Circle({0, -0.12f}, 0.065f),
            Poly({{-0.035f, -0.14f}, {0.035f, -0.14f}, {0.05f, -0.28f}, {-0.05f, -0.28f}}));
  c.Paint(hole, Cel(Hex(0x4a2a14)).Line(0).Flat());
  Emit(sink, "Shop/lock", std::move(c));
}

void Frame(const Sink& sink) {
  Canvas c(kPpu, {-1.0f, -1.0f}, {1.0f, 1.0f});
  Shape box = Box({-0.97f, -0.97f}, {0.97f, 0.97f}, 0.24f);
  c.Fill(box, Hex(0x14203a), 0.88f);
  c.Stroke(Box({-0.9f, -0.9f}, {0.9f, 0.9f}, 0.18f), 0.02f, Hex(0xf4d27a), 0.8f);
  EmitSliced(sink, "Shop/frame", std::move(c), 44);
}

void Close(const Sink& sink) {
  Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
  c.Paint(Circle({0, 0}, 0.46f), Cel(kGold).Line(0.035f).Depth(0.07f, 0.03f));
  Shape face = Circle({0, 0}, 0.37f);
  c.Paint(face, Cel(Hex(0xe0443c)).Line(0.02f).LineColor(Darker(kGoldDark, 0.4f)).Lift(0.3f));
  c.FillClipped(Ellipse({0, 0.2f}, {0.3f, 0.16f}), face, Hex(0xffffff), 0.25f);
  Shape cross = Union(Capsule({-0.15f, -0.15f}, {0.15f, 0.15f}, 0.055f),
                      Capsule({-0.15f, 0.15f}, {0.15f, -0.15f}, 0.055f));
  c.Paint(cross, Cel(Hex(0xffffff)).Line(0.02f).LineColor(Hex(0x8a1e1a)).Flat());
  Emit(sink, "Shop/close", std::move(c));
}

void StatDamage(const Sink& sink) {
  Canvas c(kPpu, {-0.3f, -0.3f}, {0.3f, 0.3f});
  // An arrowhead pointing up and to the right, with a bit of shaft.
  Vec2 d = Vec2::FromAngleDeg(45.0f), n{-d.y, d.x};
  Vec2 tip = d * 0.27f;
  c.Paint(Capsule(-d * 0.26f, tip - d * 0.1f, 0.04f), Cel(Hex(0xa0642e)).Line(0.025f).Flat());
  c.Paint(Poly({tip, tip - d * 0.2f + n * 0.13f, tip - d * 0.14f, tip - d * 0.2f - n * 0.13f}),
          Cel(Hex(0xd8dee6)).Line(0.028f).Depth(0.04f, 0.02f));
  Vec2 tail = -d * 0.26f;
  for (float s : {1.0f, -1.0f})
    c.Paint(Poly({tail + d * 0.14f, tail + n * s * 0.09f, tail - d * 0.02f + n * s * 0.09f,
                  tail + d * 0.05f}),
            Cel(Hex(0xe8463c)).Line(0.02f).Flat());
  Emit(sink, "Shop/stat_damage", std::move(c));
}

void Burst(const Sink& sink) {
  Canvas c(kPpu, {-0.55f, -0.55f}, {0.55f, 0.55f});
  c.Paint(Poly(Star({0, 0}, 12, 0.52f, 0.42f, 15.0f), 0.02f),
          Cel(Hex(0xe8343a)).Line(0.03f).Depth(0.08f, 0.03f).Lift(0.25f));
  c.Stroke(Circle({0, 0}, 0.34f), 0.02f, Hex(0xfff0c0), 0.7f);
  Emit(sink, "Shop/burst", std::move(c));
}

void Counter(const Sink& sink) {
  Canvas c(kPpu, {-1.2f, -0.4f}, {1.2f, 0.4f});
  Shape pill = Box({-1.16f, -0.36f}, {1.16f, 0.36f}, 0.34f);
  c.Paint(pill,
          Cel(Hex(0x3a2414)).Line(0.03f).Tones(Hex(0x24160c), Hex(0x6a4a30)).Depth(0.0f, 0.05f));
  c.Stroke(Box({-1.08f, -0.28f}, {1.08f, 0.28f}, 0.27f), 0.018f, Hex(0xf4d27a), 0.55f);
  EmitSliced(sink, "Shop/counter", std::move(c), 38);
}

// ---- coins ------------------------------------------------------------------------------------

// A coin seen face-on, as the HUD's.
void Coin(Canvas& c, Vec2 at, float r) {
  c.Paint(Circle(at + Vec2{0.07f, -0.05f} * r, r * 1.02f), Cel(kGoldDark).Line(0.022f).Flat());
  Shape face = Circle(at, r);
  c.Paint(face, Cel(kGold).Line(0.022f).Depth(r * 0.3f, r * 0.14f));
  c.Stroke(Circle(at, r * 0.72f), r * 0.08f, kGoldDark, 0.9f);
  c.Paint(Poly(Star(at, 5, r * 0.48f, r * 0.22f)),
          Cel(Hex(0xfff0a0)).Line(0.012f).LineColor(Hex(0xb0741a)).Flat());
  c.Fill(Ellipse(at + Vec2{-0.48f, 0.48f} * r, Vec2{0.17f, 0.1f} * r, 40), Hex(0xffffff), 0.9f);
}

// A coin lying flat, seen from a little above: its top and its edge.
void FlatCoin(Canvas& c, Vec2 at, float r) {
  const float squash = 0.42f, edge = r * 0.22f;
  Shape rim = Union(Ellipse(at + Vec2{0, -edge}, {r, r * squash}),
                    Box(at + Vec2{-r, -edge}, at + Vec2{r, 0}));
  c.Paint(rim, Cel(kGoldDark).Line(0.02f).Flat());
  Shape top = Ellipse(at, {r, r * squash});
  c.Paint(top, Cel(kGold).Line(0.018f).Depth(r * 0.12f, r * 0.06f));
  c.Stroke(Ellipse(at, {r * 0.7f, r * squash * 0.7f}), r * 0.06f, kGoldDark, 0.8f);
}

void Stack(Canvas& c, Vec2 base, float r, int count) {
  for (int i = 0; i < count; ++i) FlatCoin(c, base + Vec2{0, i * r * 0.26f}, r);
}

// A heap of coins: flat ones in rows, narrower towards the top, a few face-on in front.
void Heap(Canvas& c, Vec2 base, float width, int rows, float r) {
  for (int row = 0; row < rows; ++row) {
    float w = width * (1.0f - float(row) / float(rows + 1));
    int n = std::max(1, int(w / (r * 1.4f)));
    for (int i = 0; i < n; ++i) {
      float x = n == 1 ? 0.0f : -w * 0.5f + r + (w - 2 * r) * float(i) / float(n - 1);
      float jitter = ((row * 7 + i * 3) % 5 - 2) * r * 0.08f;
      FlatCoin(c, base + Vec2{x + jitter, row * r * 0.55f}, r);
    }
  }
}

void Sparkle(Canvas& c, Vec2 at, float r) {
  c.Paint(Poly(Star(at, 4, r, r * 0.25f)), Cel(Hex(0xffffff)).Line(0.0f).Flat());
}

void Chest(Canvas& c, Vec2 at, float w, float h, Color wood) {
  // The open lid behind, the gold heaped inside, the box in front.
  Shape lid = Box(at + Vec2{-w * 0.5f, h * 0.42f}, at + Vec2{w * 0.5f, h * 0.95f}, h * 0.12f);
  c.Paint(lid, Cel(Darker(wood, 0.2f)).Line(0.025f).Depth(0.06f, 0.02f));
  c.Paint(Box(at + Vec2{-w * 0.44f, h * 0.5f}, at + Vec2{w * 0.44f, h * 0.86f}, h * 0.08f),
          Cel(Darker(wood, 0.5f)).Line(0.015f).Flat());
  Heap(c, at + Vec2{0, h * 0.42f}, w * 0.9f, 3, w * 0.09f);
  Shape box = Box(at + Vec2{-w * 0.5f, 0}, at + Vec2{w * 0.5f, h * 0.5f}, h * 0.06f);
  c.Paint(box, Cel(wood).Line(0.028f).Depth(0.08f, 0.03f));
  for (float x : {-0.36f, 0.36f})
    c.Paint(Box(at + Vec2{w * x - 0.045f, 0}, at + Vec2{w * x + 0.045f, h * 0.5f}),
            Cel(Hex(0xd8a03a)).Line(0.016f).Depth(0.02f, 0.01f));
  c.Paint(Box(at + Vec2{-w * 0.5f, h * 0.4f}, at + Vec2{w * 0.5f, h * 0.5f}),
          Cel(Hex(0xd8a03a)).Line(0.016f).Depth(0.02f, 0.01f));
  c.Paint(Box(at + Vec2{-0.08f, h * 0.18f}, at + Vec2{0.08f, h * 0.38f}, 0.03f),
          Cel(kGold).Line(0.016f).Depth(0.03f, 0.01f));
}

void Pack(const Sink& sink, int n) {
  Canvas c(kPpu, {-0.9f, -0.7f}, {0.9f, 0.7f});
  const Vec2 floor{0, -0.55f};
  c.Fill(Ellipse(floor + Vec2{0, -0.02f}, {0.75f, 0.1f}), Hex(0x000000), 0.22f);
  switch (n) {
    case 0: {  // Free: a big coin behind a play sign.
      Coin(c, {-0.12f, 0.02f}, 0.5f);
      Shape sign = Box({0.06f, -0.6f}, {0.78f, -0.06f}, 0.1f);
      c.Paint(sign, Cel(Hex(0xffffff)).Line(0.03f).Depth(0.06f, 0.0f));
      c.Paint(Poly({{0.32f, -0.48f}, {0.58f, -0.33f}, {0.32f, -0.18f}}, 0.02f),
              Cel(Hex(0xe8343a)).Line(0.0f).Flat());
      break;
    }
    case 1:  // A few coins.
      Stack(c, floor + Vec2{-0.22f, 0.1f}, 0.26f, 4);
      Stack(c, floor + Vec2{0.3f, 0.06f}, 0.24f, 2);
      Coin(c, {0.1f, -0.2f}, 0.26f);
      break;
    case 2: {  // A purse, tied, with coins beside it.
      Shape bag = Blob({{-0.45f, -0.5f},
                        {0.45f, -0.5f},
                        {0.52f, -0.05f},
                        {0.2f, 0.3f},
                        {-0.2f, 0.3f},
                        {-0.52f, -0.05f}});
      c.Paint(bag, Cel(Hex(0xb0703a)).Line(0.03f).Depth(0.12f, 0.04f));
      c.Paint(
          Poly({{-0.22f, 0.28f}, {0.22f, 0.28f}, {0.34f, 0.58f}, {0.0f, 0.44f}, {-0.34f, 0.58f}},
               0.03f),
          Cel(Hex(0xb0703a)).Line(0.028f).Depth(0.05f, 0.02f));
      c.Paint(Box({-0.24f, 0.22f}, {0.24f, 0.32f}, 0.04f), Cel(Hex(0xe8343a)).Line(0.02f));
      Coin(c, {0.0f, -0.14f}, 0.2f);
      Stack(c, floor + Vec2{0.6f, 0.02f}, 0.18f, 3);
      FlatCoin(c, floor + Vec2{-0.6f, 0.0f}, 0.17f);
      break;
    }
    case 3:  // A heap.
      Heap(c, floor + Vec2{0, 0.04f}, 1.4f, 5, 0.19f);
      Coin(c, {-0.4f, -0.3f}, 0.2f);
      Coin(c, {0.44f, -0.32f}, 0.18f);
      Sparkle(c, {0.3f, 0.34f}, 0.1f);
      break;
    case 4:  // A chest of gold.
      Chest(c, floor, 1.25f, 1.05f, kWood);
      Sparkle(c, {-0.36f, 0.52f}, 0.09f);
      Sparkle(c, {0.42f, 0.3f}, 0.07f);
      break;
    default: {  // The king's treasury: a bigger chest with a crown on the gold.
      Chest(c, floor + Vec2{0, -0.05f}, 1.5f, 1.0f, Hex(0x7a3a8a));
      std::vector<Vec2> crown{{-0.28f, 0.22f}, {0.28f, 0.22f}, {0.34f, 0.58f}, {0.17f, 0.4f},
                              {0.0f, 0.64f},   {-0.17f, 0.4f}, {-0.34f, 0.58f}};
      c.Paint(Poly(crown, 0.02f), Cel(kGold).Line(0.03f).Depth(0.07f, 0.03f).Lift(0.2f));
      for (Vec2 g : {Vec2{-0.14f, 0.3f}, Vec2{0.0f, 0.31f}, Vec2{0.14f, 0.3f}})
        c.Paint(Circle(g, 0.045f), Cel(Hex(0xe8343a)).Line(0.014f).Depth(0.02f, 0.01f));
      Sparkle(c, {0.52f, 0.54f}, 0.1f);
      Sparkle(c, {-0.55f, 0.3f}, 0.07f);
      break;
    }
  }
  const char* names[] = {"pack_FreeCoin", "pack_1", "pack_2", "pack_3", "pack_4", "pack_5"};
  Emit(sink, std::string("Shop/") + names[n], std::move(c));
}

}  // namespace

void DrawShopArt(const Sink& sink) {
  Card(sink, "Shop/card_blue", Hex(0x2a4f86), Hex(0x4f8fd8));
  Card(sink, "Shop/card_yellow", Hex(0xb8781a), Hex(0xf6c64a));
  Well(sink);
  Lock(sink);
  Frame(sink);
  Close(sink);
  StatDamage(sink);
  Burst(sink);
  Counter(sink);
  for (int n = 0; n < 6; ++n) Pack(sink, n);
  DrawOutfitIcons(sink, kIconPpu, "Icons/");
  DrawSupportIcons(sink, kIconPpu, "Icons/");
}

void EnsureShopArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures(DrawShopArt);
}

}  // namespace content::popups
