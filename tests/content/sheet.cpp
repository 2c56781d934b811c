#include "content/sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/screenshot.h"

namespace sheet {

using engine::mathf::Clamp01;

namespace {
// Colour already multiplied by its alpha, so a blend of samples weighs each by its opacity and the
// colour stored in a clear pixel can't tint an edge.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul Fetch(const Bitmap& b, int x, int y) {
  if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) return {};
  Color c = b.ColorAt(x, y);
  return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Premul Sample(const Bitmap& b, float sx, float sy) {
  // Pixel centres sit at half coordinates: sx 2.5 gives fx 2 and tx 0, pixel 2 alone. floor puts
  // -0.3 in cell -1, where a plain cast would give 0.
  float fx = sx - 0.5f, fy = sy - 0.5f;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  float tx = fx - float(x0), ty = fy - float(y0);
  Premul p00 = Fetch(b, x0, y0), p10 = Fetch(b, x0 + 1, y0);
  Premul p01 = Fetch(b, x0, y0 + 1), p11 = Fetch(b, x0 + 1, y0 + 1);
  auto lerp = [](Premul a, Premul c, float t) {
    return Premul{a.r + (c.r - a.r) * t, a.g + (c.g - a.g) * t, a.b + (c.b - a.b) * t,
                  a.a + (c.a - a.a) * t};
  };
  return lerp(lerp(p00, p10, tx), lerp(p01, p11, tx), ty);
}

// `s` is premultiplied but the page stores straight alpha, so the sum is divided by the new alpha.
// Half-clear red {0.5, 0, 0, 0.5} over opaque white gives alpha 1, red 1, green and blue 0.5.
void Over(Bitmap& page, int x, int y, Premul s) {
  if (s.a <= 0.0f || x < 0 || y < 0 || x >= page.width() || y >= page.height()) return;
  Color d = page.ColorAt(x, y);
  float oa = s.a + d.a * (1 - s.a);
  auto ch = [&](float sc, float dc) { return oa > 0 ? (sc + dc * d.a * (1 - s.a)) / oa : 0.0f; };
  Color out{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), oa};
  // Alpha in the top byte, then red, green and blue: the layout SavePng declares to SDL.
  page.Set(x, y,
           (uint32_t(std::lround(Clamp01(out.a) * 255)) << 24) |
               (uint32_t(std::lround(Clamp01(out.r) * 255)) << 16) |
               (uint32_t(std::lround(Clamp01(out.g) * 255)) << 8) |
               uint32_t(std::lround(Clamp01(out.b) * 255)));
}
}  // namespace

Page::Page(int w, int h, Color background, float pxPerUnit, Vec2 origin, Vec2 originPx)
    : page_(w, h), scale_(pxPerUnit), origin_(origin), originPx_(originPx) {
  page_.Clear(background);
}

Vec2 Page::ToPx(Vec2 world) const {
  return {originPx_.x + (world.x - origin_.x) * scale_,
          originPx_.y - (world.y - origin_.y) * scale_};
}

// Walks the page's pixels and maps each back into the sprite, so a rotated or enlarged picture has
// no holes.
void Page::Paste(const engine::Sprite& s, Vec2 at, float rot, float scale, bool flipX, Color tint) {
  const Bitmap& b = s.bitmap();
  Vec2 size = s.size() * scale, pivot = s.pivot();
  Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  Vec2 corners[4] = {lo, {lo.x + size.x, lo.y}, lo + size, {lo.x, lo.y + size.y}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 c : corners) {
    Vec2 p = ToPx(at + c.Rotated(rot));
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  int ix0 = std::max(0, int(x0) - 1), iy0 = std::max(0, int(y0) - 1);
  int ix1 = std::min(page_.width() - 1, int(x1) + 1),
      iy1 = std::min(page_.height() - 1, int(y1) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      Vec2 world{origin_.x + (x + 0.5f - originPx_.x) / scale_,
                 origin_.y - (y + 0.5f - originPx_.y) / scale_};
      Vec2 local = (world - at).Rotated(-rot);
      float u = (local.x - lo.x) / size.x, v = (local.y - lo.y) / size.y;
      // The slack past the edge lets Sample fade the border into clear pixels rather than cut it
      // hard.
      if (u < -0.01f || u > 1.01f || v < -0.01f || v > 1.01f) continue;
      // Mirrors within the same rectangle, so the picture doesn't swing round its pivot.
      if (flipX) u = 1 - u;
      // v grows upward while bitmap rows run down, hence 1 - v.
      Premul p = Sample(b, u * b.width(), (1 - v) * b.height());
      p = {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a};
      p = {p.r * tint.a, p.g * tint.a, p.b * tint.a, p.a * tint.a};
      Over(page_, x, y, p);
    }
}

void Page::Mark(Vec2 at, Color c) {
  Vec2 p = ToPx(at);
  for (int d = -4; d <= 4; ++d) {
    Over(page_, int(p.x) + d, int(p.y), {c.r, c.g, c.b, 1});
    Over(page_, int(p.x), int(p.y) + d, {c.r, c.g, c.b, 1});
  }
}

void Page::Label(const std::string& text, Vec2 at, float height, Color c) {
  std::string up = text;
  for (char& ch : up) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  content::art::Shape s = content::art::Word(up, at, height, 0.12f, 0.12f);
  if (s.empty()) return;
  Vec2 a = ToPx({s.lo().x, s.hi().y}), b = ToPx({s.hi().x, s.lo().y});
  for (int y = std::max(0, int(a.y) - 1); y <= std::min(page_.height() - 1, int(b.y) + 1); ++y)
    for (int x = std::max(0, int(a.x) - 1); x <= std::min(page_.width() - 1, int(b.x) + 1); ++x) {
      Vec2 w{origin_.x + (x + 0.5f - originPx_.x) / scale_,
             origin_.y - (y + 0.5f - originPx_.y) / scale_};
      // The shape gives a world distance, negative inside. In pixels it becomes a ramp one pixel
      // wide: -0.5 is full cover, 0 half, 0.5 none.
      float cover = Clamp01(0.5f - s(w) * scale_);
      if (cover > 0) Over(page_, x, y, {c.r * cover, c.g * cover, c.b * cover, cover});
    }
}

void Page::Line(Vec2 a, Vec2 b, float widthPx, Color c) {
  Vec2 pa = ToPx(a), pb = ToPx(b);
  int x0 = int(std::min(pa.x, pb.x) - widthPx) - 1, x1 = int(std::max(pa.x, pb.x) + widthPx) + 1;
  int y0 = int(std::min(pa.y, pb.y) - widthPx) - 1, y1 = int(std::max(pa.y, pb.y) + widthPx) + 1;
  for (int y = std::max(0, y0); y <= std::min(page_.height() - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(page_.width() - 1, x1); ++x) {
      // Measured in page pixels, so the width doesn't follow the page's scale. At width 3, a
      // centre 1 pixel from the line is fully covered, 1.5 half, 2 not at all.
      float d = engine::sdf::Segment({x + 0.5f, y + 0.5f}, pa, pb) - widthPx * 0.5f;
      float cover = Clamp01(0.5f - d) * c.a;
      if (cover > 0) Over(page_, x, y, {c.r * cover, c.g * cover, c.b * cover, cover});
    }
}

void Page::Tile(Vec2 lo, Vec2 hi, Color c) {
  Vec2 a = ToPx({lo.x, hi.y}), b = ToPx({hi.x, lo.y});
  // The far edges are left out, so two tiles that share an edge don't paint the same pixels twice.
  for (int y = std::max(0, int(a.y)); y < std::min(page_.height(), int(b.y)); ++y)
    for (int x = std::max(0, int(a.x)); x < std::min(page_.width(), int(b.x)); ++x)
      Over(page_, x, y, {c.r, c.g, c.b, 1});
}

bool SavePng(const Bitmap& b, const std::filesystem::path& file) {
  return engine::SaveBitmap(b, file);
}

bool Page::Save(const std::filesystem::path& file) const { return SavePng(page_, file); }

// Places every part first, adding up offsets and rotations from the root down, then paints them by
// `order`. A part listed before its parent makes at() throw.
void PasteFighter(Page& page, const content::art::Rig& rig, Vec2 root, const Outfit& outfit,
                  float scale) {
  struct World {
    Vec2 pos;
    float rot;
  };
  std::map<std::string, World> world;
  // Parents come before their children in the rig.
  for (const auto& p : rig.parts) {
    World parent{root, 0};
    if (!p.parent.empty()) parent = world.at(p.parent);
    world[p.name] = {parent.pos + (p.at * scale).Rotated(parent.rot), parent.rot + p.rotation};
  }
  std::vector<const content::art::RigPart*> order;
  for (const auto& p : rig.parts) order.push_back(&p);
  // Stable, so parts with an equal `order` keep the rig's sequence.
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->order < b->order; });
  for (const auto* p : order) {
    std::string sprite = p->sprite;
    // A slot's picture comes from the outfit alone. An empty name skips only the painting: the
    // slot's transform is already in `world` for parts that hang from it.
    if (p->name == "slot_weapon") sprite = outfit.weapon;
    if (p->name == "slot_hat") sprite = outfit.hat;
    if (p->name == "slot_shield") sprite = outfit.shield;
    if (p->name == "slot_armor") sprite = outfit.armor;
    if (p->name == "slot_cloak") sprite = outfit.cloak;
    if (sprite.empty()) continue;
    const engine::Sprite* s = engine::Sprites::Find(sprite);
    if (!s) continue;
    const World& w = world.at(p->name);
    page.Paste(*s, w.pos, w.rot, scale, p->flipX);
  }
}

}  // namespace sheet
