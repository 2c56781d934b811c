#pragma once
// The drawing target of a frame, the screen's size and letterbox, and the base of every
// component that draws in the world (sprites, world text, trails).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/blit.h"
#include "engine/render/image_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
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

// Packs a colour for SDL (0..255 per channel).
struct Rgba8 {
  unsigned char r, g, b, a;
};
Rgba8 ToRgba8(Color c);

// What an interface image remembers of the sizes it is drawn at: the last one, the last frame
// its size changed from one frame to the next, and the image last made of it at a size it
// kept. Each image keeps its own, since one sprite may be drawn at several sizes in a frame
// (the buttons of a popup share a panel).
struct DrawnSizes {
  int w = 0, h = 0;
  long frame = -2, resized = -100;
  int madeW = 0, madeH = 0;
  uint64_t madeVariant = 0;
};

// A part of the interface drawn once, as it rests, into an image of its own: while it grows,
// shrinks or fades as one (a popup opening or closing), that image is shown scaled, rather than
// each of its images and texts at each size it passes.
struct Picture {
  std::vector<uint32_t> pixels;  // straight 0xAARRGGBB, rows w pixels long
  int w = 0, h = 0;
  ScreenRect area;   // where on the screen it was drawn
  uint64_t key = 0;  // what it was drawn of, told by its user
  // It could not be drawn so (a drawing in it only SDL can do): it is drawn plainly.
  bool unusable = false;
  // Gives its pixels back (to the next picture made).
  void Release();
  // Whether a text was left out of it for want of time in the frame it was made.
  bool partial = false;
};

// Drawing operations over the SDL renderer, used by the world renderers and the interface.
// On SDL's software renderer, sprites and sliced panels are drawn from images made at the
// size they are drawn at, and the part of the world that stands still is composed once into
// a background image: a steady frame then copies pixels one to one and allocates nothing.
class Graphics {
 public:
  // `frame`: the surface a software renderer made for itself draws on, which this class then
  // writes too (a window's renderer draws on the window's own surface).
  explicit Graphics(SDL_Renderer* r, SDL_Surface* frame = nullptr);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The graphics of the open platform, or none.
  static Graphics* current() { return current_; }
  static void current(Graphics* g) { current_ = g; }

  SDL_Renderer* sdl() const { return renderer_; }
  // SDL's software renderer (headless runs, or chosen): scaled copies are slow there.
  bool software() const { return software_; }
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
  // A whole sprite into a screen rectangle, upright. The interface's images give their sizes
  // (ui): one that grows or shrinks from frame to frame (a popup appearing) is drawn scaled as
  // it is until it keeps a size, rather than made anew at each size it passes.
  void DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color color, bool flipX = false,
                  bool flipY = false, DrawnSizes* ui = nullptr);
  // A whole sprite into a screen parallelogram (corners as DrawQuad's), turned or sheared.
  void DrawSpriteQuad(const Sprite& sprite, const Vec2 corners[4], Color color, bool flipX = false,
                      bool flipY = false);
  // A sprite sliced in nine by its border: corners keep their shape, edges and middle
  // stretch. borderScale is screen pixels per sprite pixel of the border. The interface's
  // images give their sizes, as for DrawSprite.
  void DrawSliced(const Sprite& sprite, const ScreenRect& dst, float borderScale, Color color,
                  DrawnSizes* ui = nullptr);
  void FillRect(const ScreenRect& r, Color color);
  // Untextured triangles take their vertex colours.
  void DrawTriangles(SDL_Texture* tex, std::span<const SDL_Vertex> vertices,
                     std::span<const int> indices = {});
  // Clips drawing to a screen rectangle (none: no clip).
  void Clip(const ScreenRect* r);

  // Draws a whole frame: the camera's background, the world renderers by sorting order,
  // then the interface canvases.
  void DrawFrame();
  // Whether every frame is drawn (a window), not only the frame a screenshot needs.
  bool drawsEveryFrame() const { return drawsEveryFrame_; }
  void drawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
  // A scene's opening, when every frame is drawn: makes now what its first frames would
  // otherwise make in their time. It draws a frame (not shown) with no limit on the images
  // made at their drawn size, the interface's switched-off parts (popups) too, and takes
  // what it shows as settled, so that the still background is composed of it at once.
  void PrepareScene();
  long framesDrawn() const { return framesDrawn_; }

  // Whether parts of the interface in motion may be shown as pictures: on the software
  // renderer, in a window, outside a scene's opening (elsewhere each frame is drawn plainly).
  bool picturesAllowed() const;
  // Draws into a clear picture of `area` (whole screen pixels) until EndPicture, which keeps
  // it; false: nothing to draw into (drawing goes to the screen as before), or, from
  // EndPicture, it could not be drawn so.
  bool BeginPicture(const ScreenRect& area, Picture& into);
  bool EndPicture(Picture& into);
  // The picture stretched over dst, the nearest pixel for each, faded by alpha.
  void DrawPicture(const Picture& picture, const ScreenRect& dst, float alpha);
  // Whether a text may be laid out now: a picture's first frame lays out a few, the rest in the
  // frames after it (the picture is drawn again until it has them all), so that a popup full
  // of new texts does not stall the frame it opens in.
  bool MayLayOutText();

 private:
  // While a picture is drawn, a drawing only SDL can do spoils it (it is then drawn plainly);
  // true: that is so, and the drawing is left out.
  bool SpoilsPicture();

 public:
  // The images made at drawn size (software renderer only).
  ImageCache& images() { return images_; }
  // How often the still background was composed, and how many renderers it holds now.
  long backgroundsComposed() const { return backgroundsComposed_; }
  size_t backgroundRenderers() const { return backgroundCount_; }

 private:
  void SortRenderers();
  // Picks the renderers that stand still and lie under no moving one drawn before them: the
  // background image shows them (ready), is to be composed of them in this frame (compose), or
  // everything is drawn (none).
  enum class Still { none, ready, compose };
  Still UpdateBackground(const Camera& cam);
  void DrawWorld(const Camera& cam, Still still);
  void CopyWhole(SDL_Texture* tex, int x, int y, Color color);
  // Whether an image of that many pixels may be made in this frame: a frame makes one and
  // then up to a budget, so a new screen size does not stall one frame (the rest are drawn
  // scaled, as they are, until their turn).
  bool MayMake(long pixels);
  // Whether an interface image is changing size from frame to frame (drawn at another size in
  // the frame before; for a big one, in any of the three before), so
  // that no image is made at the size it passes; notes this size.
  bool Resizing(DrawnSizes& sizes, int w, int h);
  // While it changes size, the image made of the sprite at the size it had is drawn scaled.
  bool DrawResizing(const Sprite& sprite, const DrawnSizes& sizes, uint64_t variant,
                    const ScreenRect& dst, Color color);
  // How an image made at its drawn size comes from its sprite: scaled whole (and mirrored), or
  // sliced in nine by the sprite's border.
  struct Recipe {
    const Sprite* sprite = nullptr;
    int w = 0, h = 0;
    bool flipX = false, flipY = false;
    bool sliced = false;
    float borderScale = 1.0f;
  };
  // Rows [first, end) of the recipe's image.
  static void PaintRows(const Recipe& recipe, Bitmap& image, int first, int end);
  // Draws the image of the recipe made at its drawn size: made in this frame, or, bigger than a
  // frame makes in a window, a band of rows a frame (the frame's budget spent on the others
  // first), stood in for until it is whole.
  void DrawMade(const ImageCache::Key& key, const Recipe& recipe, int x, int y,
                const ScreenRect& dst, Color color, DrawnSizes* ui, bool resizing);
  // Whether an image of that many pixels is made a band of rows a frame, not at once: in a
  // window, one bigger than a frame makes (a landscape after the window grew, a popup's glow).
  bool InBands(long pixels) const;
  // Asks for the image of the recipe to be made a band at a time; one is made at a time, and
  // one no longer asked for gives way to the next.
  void AskInBands(const ImageCache::Key& key, const Recipe& recipe);
  // The next band of the image asked for in this frame, at the frame's end.
  void ContinueMaking();
  // Stands in for an image still to be made, in a window: its sprite's own pixels stretched,
  // the nearest for each, which is cheap; elsewhere, or where the frame cannot be written, as
  // DrawScaled.
  void DrawStandIn(const Recipe& recipe, int x, int y, const ScreenRect& dst, Color color);
  // The recipe drawn by SDL from the sprite's texture, scaled (filtered) as it is drawn.
  void DrawScaled(const Recipe& recipe, int x, int y, const ScreenRect& dst, Color color);
  // The software renderer turns a texture through a temporary image each time; this maps the
  // sprite's pixels onto the frame itself (or, when it cannot be written, into a kept scratch
  // texture copied one to one). False: not done.
  bool DrawMapped(const Sprite& sprite, const Vec2 corners[4], Color color, bool flipX, bool flipY);
  // The frame's pixels, for the drawings SDL's software renderer is slow at (see blit.h), once
  // SDL has drawn what it was asked to before; false where it cannot be written.
  bool WritableFrame(blit::Frame& out);
  // SDL's software renderer allocates the first time it copies a texture onto the frame (and
  // never again while neither changes): a texture just made is copied once at once, a pixel put
  // back, so that its first drawing in some later frame allocates nothing.
  void Prime(SDL_Texture* tex);
  // A texture copied one to one with a tint onto the frame; false when it cannot be done so.
  bool CopyTinted(SDL_Texture* tex, int x, int y, Rgba8 tint);
  // In a window, a turned sprite's image for when it comes upright (a part swaying through its
  // rest, drawn from an image made at its drawn size then) is made when the sprite is first
  // seen at that size, not in some frame of the battle later.
  void MakeUpright(const Sprite& sprite, float lenX, float lenY, bool flipX, bool flipY);
  // The sprite's pixels scaled to the lengths of its drawn edges (kept), or none this frame.
  const Bitmap* ImageToTurn(const Sprite& sprite, float lenX, float lenY);
  // The variant of the images kept as pixels to turn.
  static constexpr uint64_t kToTurn = uint64_t(1) << 63;

  static inline Graphics* current_ = nullptr;
  static inline int nextGeneration_ = 1;
  SDL_Renderer* renderer_;
  int generation_;
  bool software_ = false;
  long framesDrawn_ = 0;
  std::vector<class Renderer*> order_;
  ImageCache images_;
  long madeThisFrame_ = 0;
  bool drawsEveryFrame_ = false, preparing_ = false;
  SDL_Texture* scratch_ = nullptr;
  int scratchW_ = 0, scratchH_ = 0;
  SDL_Surface* frame_ = nullptr;
  // The clip of Clip(), in whole pixels.
  bool clipped_ = false;
  int clip_[4] = {0, 0, 0, 0};
  // One row of a turned sprite, mapped before it is blended onto the frame.
  std::vector<uint32_t> mappedRow_;
  // The image being made a band at a time, its rows made so far, and the last frame it was
  // asked for (its recipe's sprite is alive in that frame).
  struct Making {
    ImageCache::Key key;
    Recipe recipe;
    Bitmap image;
    int rows = 0;
    long asked = -1;
  };
  Making making_;
  // The screen-sized image pictures are drawn on, whether drawing goes there now, and whether
  // something was asked of SDL then, which draws on the screen only.
  std::vector<uint32_t> pictureCanvas_;
  int pictureW_ = 0, pictureH_ = 0;
  bool inPicture_ = false, pictureSpoiled_ = false;
  int pictureTexts_ = 0;
  long pictureTextsFrame_ = -1;
  Picture* pictureMade_ = nullptr;

  // The still background: which renderers of order_ are in it, its image and what it shows.
  std::vector<unsigned char> inBackground_;
  std::vector<ScreenRect> moving_;
  SDL_Texture* background_ = nullptr;
  int backgroundW_ = 0, backgroundH_ = 0;
  uint64_t backgroundKey_ = 0;
  size_t backgroundCount_ = 0;
  long backgroundsComposed_ = 0;
  long lastComposed_ = -1000;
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

  // For the still background: a fingerprint of everything that decides what it draws and
  // where (none when it cannot tell: it is drawn every frame), and the screen rectangle it
  // covers.
  struct Look {
    uint64_t key = 0;
    ScreenRect bounds;
  };
  virtual bool LookOf(const Camera& camera, Look& out) const {
    (void)camera;
    (void)out;
    return false;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphics;
  static inline std::vector<Renderer*> all_;
  static inline long nextSerial_ = 0;
  int sortingOrder_ = 0;
  long serial_;
  bool listed_ = false;
  // Frames its look has stayed the same, and that look.
  uint64_t lastLook_ = 0;
  int stillFrames_ = 0;
};

// Mixes values into a running 64-bit fingerprint.
inline uint64_t HashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}
uint64_t HashMix(uint64_t h, float v);

}  // namespace engine
