#pragma once
// Sprites: images made by code at start-up, kept by name, uploaded once as textures.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/render.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
 public:
  Sprite(std::string name, Bitmap bitmap, float pixelsPerUnit, Vec2 pivot);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  // Unique to this sprite over the run, also after a sprite of the same name replaced it.
  long serial() const { return serial_; }
  const Bitmap& bitmap() const { return bitmap_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Pivot in 0..1 of the image, from its bottom-left corner.
  Vec2 pivot() const { return pivot_; }
  // Size in world units.
  Vec2 size() const {
    return {bitmap_.width() / pixelsPerUnit_, bitmap_.height() / pixelsPerUnit_};
  }
  // Edges in pixels (left, bottom, right, top) kept unscaled when the interface draws the
  // sprite sliced.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  Border border() const { return border_; }
  void border(Border b) { border_ = b; }

 private:
  friend class Graphics;
  static inline long nextSerial_ = 1;
  std::string name_;
  long serial_ = nextSerial_++;
  Bitmap bitmap_;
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
  // None when no sprite has that name.
  static Sprite* Find(std::string_view name);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  // Texture uploads so far, over every sprite (for tests that art is not re-made per frame).
  static long uploads() { return uploads_; }
  static size_t count();

 private:
  friend class Graphics;
  static void EnsureBuiltIns();
  static inline long uploads_ = 0;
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
