#pragma once
// The drawing target of a frame, the screen's size and letterbox, and the base of every
// component that draws in the world (sprites, world text, trails).
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Sprite;
class Camera;

// A rectangle in screen pixels: origin top-left, y down.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The drawable size in pixels and the 16:9 area inside it that the game uses (black bars
// fill the rest). Set by the platform layer; tests may set it directly.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static ScreenRect viewport() { return viewport_; }
  static void Set(int width, int height);
  static constexpr float kAspect = 16.0f / 9.0f;
  // With letterboxing off the game uses the whole drawable area.
  static bool letterbox() { return letterbox_; }
  static void letterbox(bool on);

 private:
  static inline int width_ = 1280, height_ = 720;
  static inline ScreenRect viewport_{0, 0, 1280, 720};
  static inline bool letterbox_ = true;
};

// Drawing operations over the SDL renderer, used by the world renderers and the interface.
class Graphics {
 public:
  explicit Graphics(SDL_Renderer* r);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The graphics of the open platform, or none.
  static Graphics* current() { return current_; }
  static void current(Graphics* g) { current_ = g; }

  SDL_Renderer* sdl() const { return renderer_; }
  // The sprite's texture on this renderer; uploaded on first use only.
  SDL_Texture* TextureOf(const Sprite& sprite);
  int generation() const { return generation_; }

  // A textured quad: corners bottom-left, bottom-right, top-right, top-left (screen pixels)
  // and the matching texture coordinates given by uv0 (bottom-left) and uv1 (top-right).
  void DrawQuad(SDL_Texture* tex, const Vec2 corners[4], Color color, Vec2 uv0 = {0, 1},
                Vec2 uv1 = {1, 0});
  // Axis-aligned copy of a part of a texture (texture pixels) into a screen rectangle.
  void DrawRect(SDL_Texture* tex, const ScreenRect* src, const ScreenRect& dst, Color color,
                bool flipX = false, bool flipY = false);
  void FillRect(const ScreenRect& r, Color color);
  void DrawTriangles(SDL_Texture* tex, std::span<const SDL_Vertex> vertices,
                     std::span<const int> indices = {});
  // Clips drawing to a screen rectangle (none: no clip).
  void Clip(const ScreenRect* r);

  // Draws a whole frame: the camera's background, the world renderers by sorting order,
  // then the interface canvases.
  void DrawFrame();
  long framesDrawn() const { return framesDrawn_; }

 private:
  static inline Graphics* current_ = nullptr;
  static inline int nextGeneration_ = 1;
  SDL_Renderer* renderer_;
  int generation_;
  long framesDrawn_ = 0;
  std::vector<class Renderer*> order_;
};

// Base of the components that draw in the world. Drawn by sorting order (then creation).
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int order) { sortingOrder_ = order; }
  virtual void Draw(Graphics& g, const Camera& camera) = 0;
  // Every enabled renderer in the scene, in creation order.
  static const std::vector<Renderer*>& all() { return all_; }
  long serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<Renderer*> all_;
  static inline long nextSerial_ = 0;
  int sortingOrder_ = 0;
  long serial_;
  bool listed_ = false;
};

// Packs a colour for SDL (0..255 per channel).
struct Rgba8 {
  unsigned char r, g, b, a;
};
Rgba8 ToRgba8(Color c);

}  // namespace engine
