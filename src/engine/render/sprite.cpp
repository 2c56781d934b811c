/*
 * Keeps sprites in a registry by name and draws them in the world. A sprite gets its pixels when
 * it is added, or waits with only its size known until something asks for its bitmap, which runs
 * its painting once. Every way of adding ends in Insert, which keeps a replaced sprite alive so
 * that pointers to it stay valid. SpriteRenderer carries the sprite's corners through its
 * transform and the camera, then chooses between a plain copy and a turned quad.
 */
#include "engine/render/sprite.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/render/camera.h"

namespace engine {
namespace {
// Built on first use, so it does not depend on the order in which files initialise their statics.
// The transparent comparison lets Find search with a string_view without making a string.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> map;
  return map;
}
// Sprites replaced under their name: renderers may still point at them, so they stay.
std::vector<std::unique_ptr<Sprite>>& Retired() {
  static std::vector<std::unique_ptr<Sprite>> list;
  return list;
}
bool g_builtIns = false;
// The constant exists only for its initialiser, which registers the reset handler at start-up; the
// handler changes the switch and leaves registered sprites alone.
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] { Sprites::paintWhenDrawn(false); });
}  // namespace

// The flag is set and the function moved out before the call, so a nested Run returns at once. The
// local also keeps the captured data alive until the painting has finished.
void SpritePainting::Run() {
  if (done_) return;
  done_ = true;
  auto paint = std::move(paint_);
  paint_ = nullptr;
  if (paint) paint();
}

// The sizes are read from the member bitmap_, which is declared and so initialised before them;
// the parameter has been moved from by then. A scale of zero or less becomes 64, since size()
// divides by it.
Sprite::Sprite(std::string name, Bitmap bitmap, float pixelsPerUnit, Vec2 pivot)
    : name_(std::move(name)),
      bitmap_(std::move(bitmap)),
      width_(bitmap_.width()),
      height_(bitmap_.height()),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 64.0f),
      pivot_(pivot) {}

Sprite::Sprite(std::string name, int width, int height, float pixelsPerUnit, Vec2 pivot,
               std::shared_ptr<SpritePainting> painting)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      painting_(std::move(painting)),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 64.0f),
      pivot_(pivot) {}

// The local copy keeps the painting alive while it runs, because Paint clears painting_ in the
// middle of it. A painting must not read the bitmap of a sprite it has yet to fill: the nested Run
// does nothing, the sprite is marked as done here, and its later Paint is ignored.
void Sprite::RunPainting() const {
  std::shared_ptr<SpritePainting> painting = painting_;
  painting->Run();
  // A painting that did not make this sprite leaves it empty rather than asking again.
  if (painting_ == painting) {
    Log::Warning(Str("Sprite ", name_, ": its painting did not make it"));
    painting_ = nullptr;
  }
}

// The real bitmap decides the size: a sprite announced as 64x64 at 64 pixels per unit but painted
// 32x32 shrinks from 1 world unit to 0.5.
void Sprite::Paint(Bitmap bitmap) {
  if (!painting_) return;
  if (bitmap.width() != width_ || bitmap.height() != height_)
    Log::Warning(Str("Sprite ", name_, ": painted at another size than it was announced"));
  bitmap_ = std::move(bitmap);
  width_ = bitmap_.width();
  height_ = bitmap_.height();
  painting_ = nullptr;
}

Sprite::~Sprite() {
  // A texture made by a renderer that is gone went with it.
  Graphics* g = Graphics::current();
  if (texture_ && g && g->generation() == generation_) SDL_DestroyTexture(texture_);
}

// The flag is set first because Add calls back into this method. White and circle come out 1 world
// unit wide (4 / 4 and 64 / 64), dot half a unit (24 / 48).
void Sprites::EnsureBuiltIns() {
  if (g_builtIns) return;
  g_builtIns = true;
  Bitmap white(4, 4);
  white.Clear({1, 1, 1, 1});
  Add("white", std::move(white), 4.0f);

  Bitmap circle(64, 64);
  circle.FillCircle({32, 32}, 31, Color{1, 1, 1, 1});
  circle.BleedEdges();
  Add("circle", std::move(circle), 64.0f);

  Bitmap dot(24, 24);
  dot.FillCircle({12, 12}, 11,
                 Paint::Radial({9, 9}, 14, Color{1, 1, 1, 1}, Color{0.8f, 0.8f, 0.8f, 1}));
  dot.BleedEdges();
  Add("dot", std::move(dot), 48.0f);

  Bitmap rounded(64, 64);
  rounded.FillRoundRect({1, 1}, {63, 63}, 18, Color{1, 1, 1, 1});
  rounded.BleedEdges();
  Sprite* r = Add("rounded", std::move(rounded), 64.0f);
  // The border has to contain the whole curve: inset 1 plus radius 18 ends at pixel 19, inside the
  // 22 kept, which leaves 20 pixels in the middle to stretch.
  r->border({22, 22, 22, 22});
}

Sprite* Sprites::Add(std::string name, Bitmap bitmap, float pixelsPerUnit, Vec2 pivot) {
  EnsureBuiltIns();
  return Insert(std::make_unique<Sprite>(std::move(name), std::move(bitmap), pixelsPerUnit, pivot));
}

Sprite* Sprites::AddWaiting(std::string name, int width, int height, float pixelsPerUnit,
                            Vec2 pivot, std::shared_ptr<SpritePainting> painting) {
  EnsureBuiltIns();
  return Insert(std::make_unique<Sprite>(std::move(name), width, height, pixelsPerUnit, pivot,
                                         std::move(painting)));
}

Sprite* Sprites::AddPainted(std::string name, int width, int height, float pixelsPerUnit,
                            Vec2 pivot, std::function<void(Bitmap&)> paint) {
  if (!paintWhenDrawn_) {
    Bitmap b(width, height);
    paint(b);
    return Add(std::move(name), std::move(b), pixelsPerUnit, pivot);
  }
  // Made empty first, since the function needs the sprite's pointer and the sprite needs the
  // painting; the real function is put in below, through the object both share.
  auto painting = std::make_shared<SpritePainting>(nullptr);
  Sprite* sprite = AddWaiting(std::move(name), width, height, pixelsPerUnit, pivot, painting);
  // The sprite owns its painting, which reaches it by pointer: it runs only while it is alive.
  *painting = SpritePainting([sprite, width, height, paint = std::move(paint)] {
    Bitmap b(width, height);
    paint(b);
    sprite->Paint(std::move(b));
  });
  return sprite;
}

// The name is read through raw before ownership moves into the slot. After a replacement Find
// answers the new sprite, while renderers holding the old pointer go on drawing the old one.
Sprite* Sprites::Insert(std::unique_ptr<Sprite> sprite) {
  Sprite* raw = sprite.get();
  auto& slot = Registry()[raw->name()];
  if (slot) Retired().push_back(std::move(slot));
  slot = std::move(sprite);
  return raw;
}

Sprite* Sprites::Find(std::string_view name) {
  EnsureBuiltIns();
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

size_t Sprites::count() {
  EnsureBuiltIns();
  return Registry().size();
}

// Corners are laid out around the pivot at the local origin: a 64x32 sprite at 64 pixels per unit
// with pivot (0.5, 0) spans (-0.5, 0) to (0.5, 0.5). Without a sprite it is a centred unit square.
void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
  Vec2 size = sprite_ ? sprite_->size() : Vec2{1, 1};
  Vec2 pivot = sprite_ ? sprite_->pivot() : Vec2{0.5f, 0.5f};
  Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  Vec2 hi = lo + size;
  const Transform& t = transform();
  out[0] = t.TransformPoint(lo);
  out[1] = t.TransformPoint({hi.x, lo.y});
  out[2] = t.TransformPoint(hi);
  out[3] = t.TransformPoint({lo.x, hi.y});
}

namespace {
void ScreenCorners(const SpriteRenderer& r, const Camera& camera, Vec2 screen[4]) {
  Vec2 world[4];
  r.WorldCorners(world);
  for (int i = 0; i < 4; ++i) screen[i] = camera.WorldToScreenPoint(world[i]);
}
}  // namespace

void SpriteRenderer::Draw(Graphics& g, const Camera& camera) {
  if (!sprite_ || color_.a <= 0.0f) return;
  Vec2 screen[4];
  ScreenCorners(*this, camera, screen);
  // Upright sprites take the plain copy, which is much cheaper in the software renderer.
  bool upright = std::fabs(screen[0].y - screen[1].y) < 0.01f &&
                 std::fabs(screen[0].x - screen[3].x) < 0.01f && screen[1].x > screen[0].x &&
                 screen[3].y < screen[0].y;
  if (upright) {
    // Screen y grows downward, so the top-left is corner 3: corners 0 (100, 200), 1 (164, 200) and
    // 3 (100, 136) give a 64x64 rectangle at (100, 136). Sprites mirrored by a negative scale fail
    // the test above and go through the quad.
    ScreenRect dst{screen[3].x, screen[3].y, screen[1].x - screen[0].x, screen[0].y - screen[3].y};
    g.DrawSprite(*sprite_, dst, color_, flipX_, flipY_);
    return;
  }
  g.DrawSpriteQuad(*sprite_, screen, color_, flipX_, flipY_);
}

// Whatever changes what Draw shows has to be mixed in here, or the still background would keep the
// old picture. The serial tells a replacement from an older sprite of the same name.
bool SpriteRenderer::LookOf(const Camera& camera, Look& out) const {
  if (!sprite_) return false;
  Vec2 screen[4];
  ScreenCorners(*this, camera, screen);
  uint64_t h = HashMix(uint64_t(sprite_->serial()), uint64_t(sortingOrder()));
  h = HashMix(h, uint64_t(flipX_) | uint64_t(flipY_) << 1);
  for (float v : {color_.r, color_.g, color_.b, color_.a}) h = HashMix(h, v);
  // The bounds are the upright box around all four corners, so they also cover a turned sprite.
  Vec2 lo = screen[0], hi = screen[0];
  for (Vec2 p : screen) {
    h = HashMix(HashMix(h, p.x), p.y);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  out.key = h;
  out.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

}  // namespace engine
