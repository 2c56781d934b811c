#include "content/popups/popup_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/canvas.h"
#include "engine/render/sprite.h"

namespace content::popups {
namespace {

using namespace content::art;

// Pixels per unit. Shapes are measured in units but slice borders in pixels, so at this scale a
// border of 80 covers 0.8 units. The tutorial picture uses a scale of its own.
constexpr float kPpu = 100.0f;
const Color kGold = Hex(0xf4c84a);

void Panel(const Sink& sink) {
  Canvas c(kPpu, {-2.0f, -1.5f}, {2.0f, 1.5f});
  Shape frame = Box({-1.96f, -1.46f}, {1.96f, 1.46f}, 0.3f);
  c.Paint(frame, Cel(Hex(0x9a6232)).Line(0.04f).Depth(0.12f, 0.05f).Lift(0.15f));
  Shape inner = Box({-1.68f, -1.18f}, {1.68f, 1.18f}, 0.16f);
  // Grain along the boards: along the top and bottom, up the sides, so slicing only lengthens it.
  Shape boards = frame - Grow(inner, 0.05f);
  for (float y : {1.36f, 1.28f, -1.3f, -1.38f})
    c.FillClipped(Box({-2.0f, y - 0.008f}, {2.0f, y + 0.008f}), boards, Hex(0x6a3a1a), 0.45f);
  for (float x : {1.8f, 1.86f, -1.8f, -1.86f})
    c.FillClipped(Box({x - 0.008f, -1.5f}, {x + 0.008f, 1.5f}), boards, Hex(0x6a3a1a), 0.45f);
  c.Paint(Grow(inner, 0.05f), Cel(Hex(0x5a3418)).Line(0.0f).Flat());
  c.Paint(inner, Cel(Hex(0xf8ead0)).Line(0.02f).LineColor(Hex(0x6a3a1a)).Depth(0.1f, 0.0f));
  c.FillClipped(Box({-1.7f, 0.6f}, {1.7f, 1.2f}), inner, Hex(0xffffff), 0.25f);
  for (Vec2 k :
       {Vec2{-1.78f, 1.28f}, Vec2{1.78f, 1.28f}, Vec2{-1.78f, -1.28f}, Vec2{1.78f, -1.28f}})
    c.Paint(Circle(k, 0.09f), Cel(kGold).Line(0.02f).Depth(0.04f, 0.02f));
  EmitSliced(sink, "Popups/panel", std::move(c), 80);
}

void Ribbon(const Sink& sink) {
  Canvas c(kPpu, {-2.7f, -0.65f}, {2.7f, 0.65f});
  const Color red = Hex(0xd8383c);
  for (float s : {-1.0f, 1.0f}) {  // the tails, folded behind
    std::vector<Vec2> tail{{s * 1.9f, -0.05f},
                           {s * 2.66f, -0.05f},
                           {s * 2.4f, -0.33f},
                           {s * 2.66f, -0.6f},
                           {s * 1.9f, -0.6f}};
    c.Paint(Poly(tail, 0.02f), Cel(Darker(red, 0.3f)).Line(0.03f).Depth(0.06f, 0.02f));
    c.Paint(Poly({{s * 2.0f, -0.05f}, {s * 2.2f, -0.42f}, {s * 2.2f, -0.05f}}),
            Cel(Darker(red, 0.55f)).Line(0.02f).Flat());
  }
  Shape band = Poly({{-2.25f, -0.42f}, {2.25f, -0.42f}, {2.35f, 0.5f}, {-2.35f, 0.5f}}, 0.06f);
  c.Paint(band, Cel(red).Line(0.035f).Depth(0.14f, 0.05f).Lift(0.2f));
  c.FillClipped(Box({-2.4f, 0.32f}, {2.4f, 0.4f}), band, Hex(0xffffff), 0.35f);
  c.FillClipped(Box({-2.4f, -0.34f}, {2.4f, -0.3f}), band, Darker(red, 0.5f), 0.6f);
  Emit(sink, "Popups/ribbon", std::move(c));
}

// Glossy rounded button face: base colour, darker bottom, light band on top.
void Button(const Sink& sink, const char* name, Color base) {
  Canvas c(kPpu, {-1.2f, -0.45f}, {1.2f, 0.45f});
  Shape bar = Box({-1.16f, -0.41f}, {1.16f, 0.41f}, 0.28f);
  c.Paint(bar, Cel(base).Line(0.035f).Depth(0.28f, 0).Lift(0.3f));
  c.FillClipped(Box({-1.02f, 0.06f}, {1.02f, 0.3f}, 0.12f), bar, Hex(0xffffff), 0.4f);
  EmitSliced(sink, std::string("Popups/button_") + name, std::move(c), 36);
}

void Ray(const Sink& sink) {
  Canvas c(100.0f, {-3.0f, -3.0f}, {3.0f, 3.0f});
  const int n = 16;
  for (float r : {2.95f, 2.2f, 1.5f}) {  // stacked, so the rays fade towards their tips
    std::vector<Shape> wedges;
    for (int i = 0; i < n; ++i) {
      float a = i * 360.0f / n;
      wedges.push_back(
          Poly({{0, 0}, Vec2::FromAngleDeg(a - 5.5f) * r, Vec2::FromAngleDeg(a + 5.5f) * r}));
    }
    c.Fill(Union(std::move(wedges)), Hex(0xfff2a8), 0.16f);
  }
  c.Glow({0, 0}, 1.6f, Hex(0xfff8d0, 0.7f));
  Emit(sink, "Popups/ray", std::move(c));
}

void BadgeNew(const Sink& sink) {
  Canvas c(kPpu, {-0.7f, -0.7f}, {0.7f, 0.7f});
  std::vector<Vec2> star;
  for (int i = 0; i < 24; ++i)
    star.push_back(Vec2::FromAngleDeg(90.0f + i * 15.0f) * (i % 2 ? 0.52f : 0.66f));
  c.Paint(Poly(star, 0.02f), Cel(Hex(0xe8343a)).Line(0.03f).Depth(0.08f, 0.03f));
  c.Paint(Circle({0, 0}, 0.44f), Cel(kGold).Line(0.025f).Depth(0.08f, 0.03f));
  Shape word = c.Bake(Word("NEW", {0, -0.12f}, 0.26f, 0.09f, 0.05f), 0.05f);
  c.Paint(word, Cel(Hex(0xffffff)).Line(0.025f).LineColor(Hex(0xa0281e)).Flat());
  Emit(sink, "Popups/badge_new", std::move(c));
}

void Video(const Sink& sink) {
  Canvas c(kPpu, {-0.4f, -0.3f}, {0.4f, 0.3f});
  c.Paint(Box({-0.36f, -0.26f}, {0.36f, 0.26f}, 0.08f),
          Cel(Hex(0xffffff)).Line(0.025f).Depth(0.05f, 0.0f));
  c.Paint(Poly({{-0.1f, -0.15f}, {0.18f, 0.0f}, {-0.1f, 0.15f}}, 0.02f),
          Cel(Hex(0xe8343a)).Line(0.0f).Flat());
  Emit(sink, "Popups/video", std::move(c));
}

void Heart(const Sink& sink) {
  Canvas c(kPpu, {-0.4f, -0.4f}, {0.4f, 0.4f});
  const float r = 0.3f;
  Shape heart =
      Union({Circle({-r * 0.5f, r * 0.28f}, r * 0.56f), Circle({r * 0.5f, r * 0.28f}, r * 0.56f),
             Poly({{-r * 1.03f, 0.1f * r}, {r * 1.03f, 0.1f * r}, {0, -r * 1.15f}}, r * 0.05f)});
  c.Paint(heart, Cel(Hex(0xf0384a)).Line(0.03f).Depth(0.1f, 0.04f));
  c.Fill(Ellipse({-0.14f, 0.14f}, {0.06f, 0.04f}, 30), Hex(0xffffff), 0.8f);
  Emit(sink, "Popups/heart", std::move(c));
}

// How to shoot: a bow on the left, a press on the battlefield dragged towards the bow, the
// arrow's way to the finger, and the arc it will take to a target.
void TutorialPicture(const Sink& sink) {
  Canvas c(80.0f, {-3.2f, -1.6f}, {3.2f, 1.6f});
  const Color wood = Hex(0xa0642e), line = Hex(0x6a3a1a);
  // The bow, drawn back, with the arrow nocked.
  std::vector<Vec2> limb = ArcPoints({-2.1f, -0.35f}, {0.55f, 0.95f}, -70.0f, 70.0f, 16);
  c.Paint(Path(limb, 0.06f), Cel(wood).Line(0.025f).Depth(0.04f, 0.02f));
  Vec2 top = limb.back(), bottom = limb.front(), nock{-2.45f, -0.35f};
  c.Paint(Path({top, nock, bottom}, 0.012f), Cel(Hex(0x5a4a3a)).Line(0.0f).Flat());
  c.Paint(Capsule(nock, {-1.35f, -0.1f}, 0.028f), Cel(Hex(0xe8d8b0)).Line(0.018f).Flat());
  c.Paint(Poly({{-1.22f, -0.07f}, {-1.42f, 0.02f}, {-1.38f, -0.2f}}),
          Cel(Hex(0xd8dee6)).Line(0.018f));
  // The arc of the shot, as the aiming dots show it.
  for (int i = 0; i < 8; ++i) {
    float t = 0.1f + i * 0.1f;
    float x = -1.2f + t * 4.3f, y = -0.1f + 2.2f * t - 2.3f * t * t;
    c.Paint(Circle({x, y}, 0.075f - 0.004f * i), Cel(Hex(0xffffff)).Line(0.02f).Flat());
  }
  // The target.
  for (auto [r, col] : {std::pair{0.42f, Hex(0xe8343a)}, std::pair{0.3f, Hex(0xffffff)},
                        std::pair{0.18f, Hex(0xe8343a)}})
    c.Paint(Circle({2.7f, 0.05f}, r), Cel(col).Line(0.025f).Depth(0.05f, 0.02f));
  // The aim: the arrow leaves towards the finger, so a faint line runs from the arrow's point
  // to where the finger is; the drag starts by the bow and goes out along the shot, and its
  // length is the strength.
  Vec2 tip{-1.15f, -0.05f}, finger{1.0f, 0.95f}, press{-0.55f, -0.32f};
  Vec2 aim = (finger - tip).Normalized();
  for (float at = 0.25f; at < (finger - tip).Length() - 0.3f; at += 0.26f)
    c.Fill(Capsule(tip + aim * at, tip + aim * (at + 0.12f), 0.025f), Hex(0xffd84a), 0.75f);
  c.Stroke(Circle(press, 0.14f), 0.04f, Hex(0xffd84a), 0.8f);
  Vec2 d = (finger - press).Normalized(), n{-d.y, d.x};
  c.Paint(Capsule(press + d * 0.2f, finger - d * 0.3f, 0.05f),
          Cel(Hex(0xffd84a)).Line(0.025f).Flat());
  Vec2 head = finger - d * 0.26f;
  c.Paint(
      Poly({head - d * 0.16f + n * 0.16f, head + d * 0.06f, head - d * 0.16f - n * 0.16f}, 0.02f),
      Cel(Hex(0xffd84a)).Line(0.025f).Flat());
  c.Stroke(Circle(finger, 0.22f), 0.05f, Hex(0xffffff), 0.9f);
  c.Paint(Circle(finger, 0.1f), Cel(Hex(0xffd84a)).Line(0.02f).Flat());
  (void)line;
  Emit(sink, "Popups/tutorial", std::move(c));
}

// A gift card: light parchment in a thin wooden frame, sliced so it stretches to any card.
void Card(const Sink& sink) {
  Canvas c(kPpu, {-1.2f, -1.2f}, {1.2f, 1.2f});
  Shape frame = Box({-1.16f, -1.16f}, {1.16f, 1.16f}, 0.26f);
  c.Paint(frame, Cel(Hex(0xb07840)).Line(0.035f).Depth(0.1f, 0.04f).Lift(0.12f));
  Shape inner = Box({-0.98f, -0.98f}, {0.98f, 0.98f}, 0.16f);
  c.Paint(inner, Cel(Hex(0xfff6e2)).Line(0.018f).LineColor(Hex(0x7a4a22)).Depth(0.08f, 0.0f));
  c.FillClipped(Box({-1.0f, 0.35f}, {1.0f, 1.0f}), inner, Hex(0xffffff), 0.3f);
  EmitSliced(sink, "Popups/card", std::move(c), 44);
}

// The mark of the gift that is next: a gold frame glowing outwards, clear inside.
void CardGlow(const Sink& sink) {
  Canvas c(kPpu, {-1.3f, -1.3f}, {1.3f, 1.3f});
  Shape ring =
      Box({-1.18f, -1.18f}, {1.18f, 1.18f}, 0.3f) - Box({-1.04f, -1.04f}, {1.04f, 1.04f}, 0.2f);
  c.Aura(ring, 0.1f, Hex(0xfff0a0, 0.8f));
  c.Paint(ring, Cel(kGold).Line(0.025f).LineColor(Hex(0x9a6a10)).Depth(0.04f, 0.02f));
  EmitSliced(sink, "Popups/card_glow", std::move(c), 56);
}

// A box wrapped in paper with a ribbon and a bow; `big` makes it taller.
void WrappedGift(Canvas& c, Color paper, Color ribbon, float big) {
  float h = 0.5f + 0.18f * big, w = 0.62f + 0.1f * big;
  Shape box = Box({-w, -0.72f}, {w, -0.72f + 2 * h}, 0.05f);
  c.Paint(box, Cel(paper).Line(0.035f).Depth(0.16f, 0.04f));
  float top = -0.72f + 2 * h;
  Shape lid = Box({-w - 0.08f, top - 0.06f}, {w + 0.08f, top + 0.2f}, 0.05f);
  c.Paint(lid, Cel(Lighter(paper, 0.12f)).Line(0.035f).Depth(0.08f, 0.03f));
  // Dots on the paper.
  for (float x = -w + 0.2f; x < w - 0.1f; x += 0.32f)
    for (float y = -0.55f; y < top - 0.15f; y += 0.3f)
      c.FillClipped(Circle({x + (int((y + 1) * 3.3f) % 2) * 0.16f, y}, 0.05f), box,
                    Lighter(paper, 0.45f), 0.8f);
  Cel band = Cel(ribbon).Line(0.025f).Depth(0.04f, 0.02f);
  c.Paint(Box({-0.1f, -0.72f}, {0.1f, top + 0.2f}), band);
  c.Paint(Box({-w - 0.08f, top + 0.0f}, {w + 0.08f, top + 0.1f}) & Grow(lid, 0.0f), band);
  for (float s : {-1.0f, 1.0f}) {  // the bow's loops and tails
    c.Paint(Ellipse({s * 0.24f, top + 0.36f}, {0.26f, 0.15f}, s * 25.0f), band);
    c.Paint(Ellipse({s * 0.24f, top + 0.36f}, {0.11f, 0.05f}, s * 25.0f),
            Cel(Darker(ribbon, 0.35f)).Line(0).Flat());
  }
  c.Paint(Circle({0, top + 0.28f}, 0.1f), band);
}

// A chest with metal bands and a lock; gold with gems for the grandest.
void Chest(Canvas& c, Color wood, Color metal, bool jewels) {
  Shape body = Box({-0.82f, -0.72f}, {0.82f, 0.18f}, 0.06f);
  c.Paint(body, Cel(wood).Line(0.035f).Depth(0.16f, 0.04f));
  for (float y : {-0.42f, -0.12f})  // the boards
    c.FillClipped(Box({-0.9f, y - 0.012f}, {0.9f, y + 0.012f}), body, Darker(wood, 0.45f), 0.6f);
  Shape lid = Intersect(Ellipse({0, 0.18f}, {0.86f, 0.62f}), Box({-0.9f, 0.18f}, {0.9f, 0.9f}));
  c.Paint(lid, Cel(Lighter(wood, 0.08f)).Line(0.035f).Depth(0.12f, 0.05f).Lift(0.15f));
  Cel trim = Cel(metal).Line(0.025f).Depth(0.05f, 0.03f);
  for (float x : {-0.62f, 0.62f}) {
    c.Paint(Box({x - 0.09f, -0.72f}, {x + 0.09f, 0.18f}), trim);
    c.Paint(Intersect(Box({x - 0.09f, 0.18f}, {x + 0.09f, 0.9f}), Grow(lid, 0.0f)), trim);
  }
  c.Paint(Box({-0.86f, 0.12f}, {0.86f, 0.24f}, 0.03f), trim);
  c.Paint(Box({-0.16f, -0.2f}, {0.16f, 0.22f}, 0.05f), trim);  // the lock
  c.Paint(Circle({0, 0.05f}, 0.05f), Cel(Darker(metal, 0.7f)).Line(0).Flat());
  c.Paint(Box({-0.02f, -0.1f}, {0.02f, 0.04f}), Cel(Darker(metal, 0.7f)).Line(0).Flat());
  if (!jewels) return;
  const Color gems[] = {Hex(0xe8343a), Hex(0x3ad0e8), Hex(0x5ae04a)};
  for (int i = 0; i < 3; ++i) {
    Vec2 at{-0.36f + 0.36f * i, 0.5f - (i == 1 ? -0.08f : 0.0f)};
    c.Paint(
        Poly({at + Vec2{0, 0.1f}, at + Vec2{0.09f, 0}, at + Vec2{0, -0.1f}, at + Vec2{-0.09f, 0}}),
        Cel(gems[i]).Line(0.02f).Depth(0.03f, 0.02f));
  }
}

// The four gifts of the video offer, each grander than the one before.
void Gifts(const Sink& sink) {
  for (int k = 1; k <= 4; ++k) {
    Canvas c(kPpu, {-1.1f, -0.9f}, {1.1f, 1.3f});
    if (k >= 3) c.Glow({0, 0.1f}, 1.05f, Hex(k == 4 ? 0xfff0a0 : 0xe0f0ff, 0.75f));
    c.Fill(Ellipse({0, -0.74f}, {0.9f, 0.12f}), Hex(0x2a1a22), 0.25f);  // its shadow
    switch (k) {
      case 1:
        WrappedGift(c, Hex(0xe8504a), Hex(0xf4d04a), 0.0f);
        break;
      case 2:
        WrappedGift(c, Hex(0x3a8fdc), Hex(0xf4d04a), 1.0f);
        break;
      case 3:
        Chest(c, Hex(0x9a6232), Hex(0xb8c0cc), false);
        break;
      default:
        Chest(c, Hex(0xa8402a), kGold, true);
        for (Vec2 at : {Vec2{-0.86f, 0.86f}, Vec2{0.8f, 1.02f}, Vec2{0.95f, 0.3f}}) {
          std::vector<Vec2> spark;
          for (int i = 0; i < 8; ++i)
            spark.push_back(at + Vec2::FromAngleDeg(i * 45.0f) * (i % 2 ? 0.04f : 0.14f));
          c.Fill(Poly(spark), Hex(0xffffff), 0.95f);
        }
        break;
    }
    Emit(sink, "Popups/gift_" + std::to_string(k), std::move(c));
  }
}

// The round close button of a popup's corner.
void Close(const Sink& sink) {
  Canvas c(kPpu, {-0.45f, -0.45f}, {0.45f, 0.45f});
  c.Paint(Circle({0, 0}, 0.41f), Cel(Hex(0xe0543c)).Line(0.035f).Depth(0.12f, 0.04f).Lift(0.2f));
  Shape x = Union(Capsule({-0.15f, -0.15f}, {0.15f, 0.15f}, 0.06f),
                  Capsule({-0.15f, 0.15f}, {0.15f, -0.15f}, 0.06f));
  c.Paint(x, Cel(Hex(0xffffff)).Line(0.025f).LineColor(Hex(0x8a2a1a)).Flat());
  Emit(sink, "Popups/close", std::move(c));
}

void Star(const Sink& sink) {
  Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i)
    star.push_back(Vec2::FromAngleDeg(90.0f + i * 36.0f) * (i % 2 ? 0.19f : 0.44f) +
                   Vec2{0, -0.03f});
  Shape s = Poly(star, 0.04f);
  c.Paint(s, Cel(kGold).Line(0.035f).Depth(0.1f, 0.04f).Lift(0.2f));
  c.FillClipped(Ellipse({-0.08f, 0.12f}, {0.1f, 0.06f}, 30), s, Hex(0xffffff), 0.7f);
  Emit(sink, "Popups/star", std::move(c));
}

// A pile of coins (a day of the check-in).
void Coins(const Sink& sink) {
  Canvas c(kPpu, {-0.6f, -0.5f}, {0.6f, 0.5f});
  Cel coin = Cel(kGold).Line(0.03f).Depth(0.06f, 0.03f);
  for (Vec2 at : {Vec2{-0.24f, -0.24f}, Vec2{0.24f, -0.24f}, Vec2{0.0f, -0.14f},
                  Vec2{-0.12f, 0.04f}, Vec2{0.14f, 0.1f}}) {
    c.Paint(Ellipse(at, {0.26f, 0.12f}), coin);
    c.Paint(Ellipse(at + Vec2{0, 0.02f}, {0.15f, 0.06f}), Cel(Darker(kGold, 0.2f)).Line(0).Flat());
  }
  c.Paint(Circle({0.18f, 0.26f}, 0.2f), coin);
  c.Paint(Circle({0.18f, 0.26f}, 0.12f), Cel(Darker(kGold, 0.15f)).Line(0.012f).Flat());
  Emit(sink, "Popups/coins", std::move(c));
}

// A tick for a day already taken.
void Tick(const Sink& sink) {
  Canvas c(kPpu, {-0.4f, -0.4f}, {0.4f, 0.4f});
  c.Paint(Circle({0, 0}, 0.36f), Cel(Hex(0x4ac05a)).Line(0.03f).Depth(0.08f, 0.03f));
  c.Paint(Path({{-0.17f, 0.0f}, {-0.04f, -0.14f}, {0.18f, 0.13f}}, 0.055f),
          Cel(Hex(0xffffff)).Line(0.02f).LineColor(Hex(0x2a6a2a)).Flat());
  Emit(sink, "Popups/tick", std::move(c));
}

}  // namespace

void DrawPopupArt(const Sink& sink) {
  Panel(sink);
  Ribbon(sink);
  Button(sink, "green", Hex(0x4ac05a));
  Button(sink, "blue", Hex(0x3a8fdc));
  Button(sink, "red", Hex(0xe0543c));
  Button(sink, "orange", Hex(0xf09a2a));
  Button(sink, "purple", Hex(0x8a5ad0));
  Button(sink, "grey", Hex(0x9a9ea4));  // an audio choice while off
  Ray(sink);
  BadgeNew(sink);
  Video(sink);
  Heart(sink);
  TutorialPicture(sink);
  Card(sink);
  CardGlow(sink);
  Gifts(sink);
  Close(sink);
  Star(sink);
  Coins(sink);
  Tick(sink);
}

void EnsurePopupArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures(DrawPopupArt);
}

}  // namespace content::popups
