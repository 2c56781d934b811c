#include "content/art/icon.h"

#include <utility>

namespace content::art {

void DrawAppIcon(const Sink& sink, int pixels) {
  // Drawn on a tile of 2 x 2 units, whatever its size in pixels.
  Canvas c(float(pixels) / 2.0f, {-1.0f, -1.0f}, {1.0f, 1.0f});
  Shape tile = Box({-0.94f, -0.94f}, {0.94f, 0.94f}, 0.36f);
  c.Paint(tile, Cel(Hex(0xf4c84a)).Line(0.035f).Depth(0.08f, 0.03f));
  Shape sky = Box({-0.84f, -0.84f}, {0.84f, 0.84f}, 0.28f);
  c.Fill(sky, Ink::Linear({0, 0.84f}, Hex(0x5aa8f0), {0, -0.84f}, Hex(0xbfe4ff)));
  c.FillClipped(Ellipse({-0.45f, 0.52f}, {0.34f, 0.13f}), sky, Hex(0xffffff), 0.85f);
  c.FillClipped(Ellipse({-0.2f, 0.6f}, {0.22f, 0.12f}), sky, Hex(0xffffff), 0.85f);
  c.FillClipped(Box({-0.9f, -0.9f}, {0.9f, -0.52f}), sky, Hex(0x5cb84a));
  c.FillClipped(Box({-0.9f, -0.56f}, {0.9f, -0.52f}), sky, Hex(0x8ad86a));
  // The target on its stand.
  Vec2 centre{0.16f, -0.06f};
  c.Paint(Capsule({0.16f, -0.5f}, {0.16f, -0.78f}, 0.07f), Cel(Hex(0xa0642e)).Line(0.03f));
  float ring[] = {0.56f, 0.44f, 0.32f, 0.2f, 0.09f};
  for (int i = 0; i < 5; ++i)
    c.Paint(Circle(centre, ring[i]), Cel(i % 2 ? Hex(0xfff4e0) : Hex(0xe8343a))
                                         .Line(i == 0 ? 0.035f : 0.015f)
                                         .Depth(i == 0 ? 0.1f : 0.03f, 0.02f));
  // The arrow, come from the upper left, its head in the bull's eye.
  Vec2 tail{-0.72f, 0.66f}, tip = centre + Vec2{-0.06f, 0.05f};
  Vec2 d = (tip - tail).Normalized(), n{-d.y, d.x};
  c.Paint(Capsule(tail, tip, 0.045f), Cel(Hex(0xd9a86a)).Line(0.028f).Depth(0.03f, 0.015f));
  for (float k : {1.0f, -1.0f})
    c.Paint(Poly({tail + d * 0.3f, tail + d * 0.04f + n * 0.15f * k,
                  tail - d * 0.1f + n * 0.15f * k, tail + d * 0.12f}),
            Cel(Hex(0x3a78d0)).Line(0.028f).Depth(0.04f, 0.02f));
  c.Fill(Circle(tip, 0.07f), kInk, 0.55f);  // where the head went in
  Emit(sink, kAppIcon, std::move(c));
}

}  // namespace content::art
