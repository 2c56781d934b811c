#pragma once
// Sprites: images made by code at start-up, kept by name, uploaded once as textures.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/render.h"
#include "engine/render/texture.h"

namespace engine {

// One painting shared by a group of sprites that wait for their pixels (Sprites::AddWaiting):
// the first time any of them is drawn, it runs once and fills them all (Sprite::Paint).
class SpritePainting {
 public:
  explicit SpritePainting(std::function<void()> paint) : paint_(std::move(paint)) {}
  void Run();
  bool done() const { return done_; }

 private:
  std::function<void()> paint_;
  bool done_ = false;
};

class Sprite {
 public:
  Sprite(std::string name, Bitmap bitmap, float pixelsPerUnit, Vec2 pivot);
  // A sprite of a known size whose pixels come from `painting` when it is first drawn.
  Sprite(std::string name, int width, int height, float pixelsPerUnit, Vec2 pivot,
         std::shared_ptr<SpritePainting> painting);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  // Unique to this sprite over the run, also after a sprite of the same name replaced it.
  long serial() const { return serial_; }
  // The pixels; a waiting sprite has its painting run first.
  const Bitmap& bitmap() const {
    if (painting_) RunPainting();
    return bitmap_;
  }
  // Size in pixels, known without painting.
  int width() const { return width_; }
  int height() const { return height_; }
  // Still waiting for its painting.
  bool waiting() const { return painting_ != nullptr; }
  // Gives a waiting sprite its pixels (its painting calls this); a painted one keeps its own.
  void Paint(Bitmap bitmap);
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Pivot in 0..1 of the image, from its bottom-left corner.
  Vec2 pivot() const { return pivot_; }
  // Size in world units.
  Vec2 size() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
  // Edges in pixels (left, bottom, right, top) kept unscaled when the interface draws the
  // sprite sliced.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  Border border() const { return border_; }
  void border(Border b) { border_ = b; }

 private:
  friend class Graphics;
  void RunPainting() const;
  static inline long nextSerial_ = 1;
  std::string name_;
  long serial_ = nextSerial_++;
  Bitmap bitmap_;
  int width_ = 0, height_ = 0;
  mutable std::shared_ptr<SpritePainting> painting_;
  float pixelsPerUnit_;
  Vec2 pivot_;
  Border border_;
  SDL_Texture* texture_ = nullptr;
  int generation_ = 0;
};

// The registry of sprites by name. A few plain shapes are always there: "white", "circle",
// "rounded" (a sliced rounded rectangle) and "dot".
class Sprites {
 public:
  // Adds (or replaces) a sprite; answers it.
  static Sprite* Add(std::string name, Bitmap bitmap, float pixelsPerUnit = 64.0f,
                     Vec2 pivot = {0.5f, 0.5f});
  // Adds (or replaces) a sprite whose pixels wait for `painting` (see SpritePainting).
  static Sprite* AddWaiting(std::string name, int width, int height, float pixelsPerUnit,
                            Vec2 pivot, std::shared_ptr<SpritePainting> painting);
  // A sprite of the given size that `paint` paints into a clear bitmap: at once, or the first
  // time it is drawn where sprites may wait (paintWhenDrawn).
  static Sprite* AddPainted(std::string name, int width, int height, float pixelsPerUnit,
                            Vec2 pivot, std::function<void(Bitmap&)> paint);
  // Whether art made by code may wait to be painted until it is first drawn: on in headless
  // runs, where only a screenshot draws; off (paint at once) everywhere else, so that no
  // drawn frame pays for painting. Back to off on a program reset.
  static bool paintWhenDrawn() { return paintWhenDrawn_; }
  static void paintWhenDrawn(bool on) { paintWhenDrawn_ = on; }
  // None when no sprite has that name.
  static Sprite* Find(std::string_view name);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  // Texture uploads so far, over every sprite (for tests that art is not re-made per frame).
  static long uploads() { return uploads_; }
  static size_t count();

 private:
  friend class Graphics;
  static void EnsureBuiltIns();
  static Sprite* Insert(std::unique_ptr<Sprite> sprite);
  static inline long uploads_ = 0;
  static inline bool paintWhenDrawn_ = false;
};

// Draws a sprite with the object's full world transform (position, rotation and scale
// through the hierarchy).
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite* s) : sprite_(s) {}
  explicit SpriteRenderer(std::string_view spriteName) : sprite_(Sprites::Find(spriteName)) {}

  Sprite* sprite() const { return sprite_; }
  void sprite(Sprite* s) { sprite_ = s; }
  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void flipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void flipY(bool f) { flipY_ = f; }

  // The four corners in world units: bottom-left, bottom-right, top-right, top-left.
  void WorldCorners(Vec2 out[4]) const;
  void Draw(Graphics& g, const Camera& camera) override;
  bool LookOf(const Camera& camera, Look& out) const override;

 private:
  Sprite* sprite_ = nullptr;
  Color color_{1, 1, 1, 1};
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
