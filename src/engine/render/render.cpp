#include "engine/render/render.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/program_state.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
// Whether the scene openings are hooked (a reset of the program clears the world's hooks).
bool g_scenesHooked = false;
// The screen as a program starts with it, before a window or surface reports its size.
[[maybe_unused]] const bool kResetScreen = ProgramState::OnReset([] {
  Screen::letterbox(true);
  Screen::Set(1280, 720);
  g_scenesHooked = false;
});
}  // namespace

Rgba8 ToRgba8(Color c) {
  auto b = [](float v) { return (unsigned char)std::lround(mathf::Clamp01(v) * 255.0f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Screen::Set(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  float w = float(width_), h = float(height_);
  if (!letterbox_) {
    viewport_ = {0, 0, w, h};
  } else if (w / h > kAspect) {
    float vw = std::round(h * kAspect);
    viewport_ = {std::floor((w - vw) * 0.5f), 0, vw, h};
  } else {
    float vh = std::round(w / kAspect);
    viewport_ = {0, std::floor((h - vh) * 0.5f), w, vh};
  }
}

void Screen::letterbox(bool on) {
  letterbox_ = on;
  Set(width_, height_);
}

namespace {
// Frames a renderer's look must stay the same before it joins the still background, and the
// least number of frames between two compositions (a scene that keeps changing is drawn
// plainly instead of being composed over and over).
constexpr int kSettleFrames = 30;
constexpr long kComposeEvery = 15;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  // A pixel of margin: drawn rectangles are rounded to whole pixels.
  return a.x - 1 < b.x + b.w && b.x - 1 < a.x + a.w && a.y - 1 < b.y + b.h && b.y - 1 < a.y + a.h;
}

struct IntRect {
  int x, y, w, h;
};
// Whole pixels; the size is rounded by itself, so that a moving image keeps its size.
IntRect Pixels(const ScreenRect& r) {
  return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.w)),
          int(std::lround(r.h))};
}

// The nine pieces of a sliced sprite: source edges in sprite pixels and destination edges in
// whole pixels from the destination's corner, so the pieces meet without seams or overlaps.
struct Slices {
  float sx[4], sy[4];
  int dx[4], dy[4];
  Slices(const Sprite& sprite, int w, int h, float k) {
    Sprite::Border b = sprite.border();
    float bw = float(sprite.width()), bh = float(sprite.height());
    sx[0] = 0, sx[1] = b.left, sx[2] = bw - b.right, sx[3] = bw;
    sy[0] = 0, sy[1] = b.top, sy[2] = bh - b.bottom, sy[3] = bh;
    dx[0] = 0, dx[1] = int(std::lround(b.left * k)), dx[2] = w - int(std::lround(b.right * k));
    dx[3] = w;
    dy[0] = 0, dy[1] = int(std::lround(b.top * k)), dy[2] = h - int(std::lround(b.bottom * k));
    dy[3] = h;
  }
  template <class F>
  void Each(F&& piece) const {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        ScreenRect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
        IntRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        piece(src, dst);
      }
  }
};

// About 3 ms of scaling a frame.
constexpr long kBudget = 512 * 1024;

// An image bigger than this many screens is scaled as it is drawn rather than kept.
constexpr long kMaxScreensCached = 2;
bool Cacheable(int w, int h) {
  return long(w) * long(h) <= kMaxScreensCached * long(Screen::width()) * long(Screen::height());
}

DrawnSizes MadeAt(DrawnSizes sizes, int w, int h, uint64_t variant) {
  sizes.madeW = w;
  sizes.madeH = h;
  sizes.madeVariant = variant;
  return sizes;
}
}  // namespace

uint64_t HashMix(uint64_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return HashMix(h, uint64_t(bits));
}

Graphics::Graphics(SDL_Renderer* r, SDL_Surface* frame)
    : renderer_(r), generation_(nextGeneration_++), images_(r), frame_(frame) {
  SDL_RendererInfo info;
  if (r && SDL_GetRendererInfo(r, &info) == 0)
    software_ =
        (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
  order_.reserve(256);
  inBackground_.reserve(256);
  moving_.reserve(256);
  // One hook for the program, which reaches the graphics of the moment, so that nothing is
  // left to undo when a graphics goes (the world may already be gone at the program's end).
  if (!g_scenesHooked) {
    g_scenesHooked = true;
    World::Get().sceneLoaded.Connect([](const std::string&) {
      if (Graphics* g = Graphics::current(); g && g->drawsEveryFrame()) g->PrepareScene();
    });
  }
}

Graphics::~Graphics() {
  if (background_) SDL_DestroyTexture(background_);
  if (scratch_) SDL_DestroyTexture(scratch_);
  if (current_ == this) current_ = nullptr;
}

SDL_Texture* Graphics::TextureOf(const Sprite& s) {
  Sprite& sprite = const_cast<Sprite&>(s);
  if (sprite.texture_ && sprite.generation_ == generation_) return sprite.texture_;
  const Bitmap& bmp = sprite.bitmap();
  if (bmp.width() <= 0 || bmp.height() <= 0) return nullptr;
  // Streaming: the software renderer's own loops read its pixels (CopyTinted).
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, bmp.width(), bmp.height());
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, bmp.data(), bmp.width() * 4);
  // Opaque images (the sky, plain fills) are copied without blending: much cheaper in the
  // software renderer. DrawRect blends them when their colour is see-through.
  SDL_SetTextureBlendMode(tex, bmp.Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  sprite.texture_ = tex;
  sprite.generation_ = generation_;
  ++Sprites::uploads_;
  Prime(tex);
  return tex;
}

void Graphics::DrawQuad(SDL_Texture* tex, const Vec2 c[4], Color color, Vec2 uv0, Vec2 uv1) {
  Rgba8 k = ToRgba8(color);
  SDL_Color col{k.r, k.g, k.b, k.a};
  SDL_Vertex v[4] = {
      {{c[0].x, c[0].y}, col, {uv0.x, uv0.y}},
      {{c[1].x, c[1].y}, col, {uv1.x, uv0.y}},
      {{c[2].x, c[2].y}, col, {uv1.x, uv1.y}},
      {{c[3].x, c[3].y}, col, {uv0.x, uv1.y}},
  };
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(tex, v, kIndices);
}

void Graphics::DrawRect(SDL_Texture* tex, const ScreenRect* src, const ScreenRect& dst, Color color,
                        bool flipX, bool flipY) {
  if (dst.w <= 0 || dst.h <= 0) return;
  Rgba8 k = ToRgba8(color);
  if (!src && !flipX && !flipY && ((k.r & k.g & k.b & k.a) != 255 || inPicture_)) {
    // A tinted copy one to one (text): SDL places it at the whole pixels of its corner.
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) == 0 && w == int(dst.w) &&
        h == int(dst.h) && CopyTinted(tex, int(dst.x), int(dst.y), k))
      return;
  }
  if (SpoilsPicture()) return;
  SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
  SDL_SetTextureAlphaMod(tex, k.a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  if (mode == SDL_BLENDMODE_NONE && k.a < 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_Rect s;
  if (src)
    s = {int(std::lround(src->x)), int(std::lround(src->y)), int(std::lround(src->w)),
         int(std::lround(src->h))};
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip)
    SDL_RenderCopyExF(renderer_, tex, src ? &s : nullptr, &d, 0.0, nullptr, SDL_RendererFlip(flip));
  else
    SDL_RenderCopyF(renderer_, tex, src ? &s : nullptr, &d);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  if (mode == SDL_BLENDMODE_NONE && k.a < 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

void Graphics::CopyWhole(SDL_Texture* tex, int x, int y, Color color) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0) return;
  Rgba8 k = ToRgba8(color);
  if (((k.r & k.g & k.b & k.a) != 255 || inPicture_) && CopyTinted(tex, x, y, k)) return;
  if (SpoilsPicture()) return;
  SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
  SDL_SetTextureAlphaMod(tex, k.a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  bool blendNow = mode == SDL_BLENDMODE_NONE && k.a < 255;
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_Rect d{x, y, w, h};
  SDL_RenderCopy(renderer_, tex, nullptr, &d);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

void Graphics::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color color, bool flipX,
                          bool flipY, DrawnSizes* ui) {
  if (dst.w <= 0 || dst.h <= 0) return;
  IntRect px = Pixels(dst);
  const Bitmap& bmp = sprite.bitmap();
  bool asIs = px.w == bmp.width() && px.h == bmp.height() && !flipX && !flipY;
  ImageCache::Key key{sprite.serial(), px.w, px.h, uint64_t(flipX) | uint64_t(flipY) << 1};
  bool resizing = ui && Resizing(*ui, px.w, px.h);
  if (software_ && resizing && !images_.Find(key) &&
      DrawResizing(sprite, *ui, key.variant, dst, color))
    return;
  Recipe recipe{&sprite, px.w, px.h, flipX, flipY};
  if (!software_ || (!asIs && !Cacheable(px.w, px.h))) {
    DrawScaled(recipe, px.x, px.y, dst, color);
    return;
  }
  if (px.w <= 0 || px.h <= 0) return;
  if (asIs) {
    if (SDL_Texture* tex = TextureOf(sprite)) CopyWhole(tex, px.x, px.y, color);
    return;
  }
  DrawMade(key, recipe, px.x, px.y, dst, color, ui, resizing);
}

void Graphics::DrawSpriteQuad(const Sprite& sprite, const Vec2 c[4], Color color, bool flipX,
                              bool flipY) {
  if (software_ && DrawMapped(sprite, c, color, flipX, flipY)) return;
  SDL_Texture* tex = TextureOf(sprite);
  if (!tex) return;
  Vec2 uv0{flipX ? 1.0f : 0.0f, flipY ? 0.0f : 1.0f};
  Vec2 uv1{flipX ? 0.0f : 1.0f, flipY ? 1.0f : 0.0f};
  DrawQuad(tex, c, color, uv0, uv1);
}

namespace {
// Sums of premultiplied samples, each sample weighing 1 << 16 in all.
struct Premul {
  uint32_t a = 0, r = 0, g = 0, b = 0;
};

// Adds the image's colour at (fx, fy), texel coordinates less half a texel in 16.16 fixed
// point, sampled bilinearly; outside the image is transparent, so its own edges come out smooth.
void AddBilinear(const uint32_t* px, int w, int h, int fx, int fy, Premul& acc) {
  int x0 = fx >> 16, y0 = fy >> 16;
  uint32_t tx = uint32_t(fx >> 8) & 0xff, ty = uint32_t(fy >> 8) & 0xff;
  const uint32_t wx[2] = {256 - tx, tx}, wy[2] = {256 - ty, ty};
  if (unsigned(x0) < unsigned(w - 1) && unsigned(y0) < unsigned(h - 1)) {
    // Inside the image, the common case: four texels with no edge to test.
    const uint32_t* t = px + size_t(y0) * size_t(w) + x0;
    const uint32_t p[4] = {t[0], t[1], t[w], t[w + 1]};
    const uint32_t k[4] = {wx[0] * wy[0], wx[1] * wy[0], wx[0] * wy[1], wx[1] * wy[1]};
    if ((p[0] & p[1] & p[2] & p[3]) >> 24 == 0xff) {  // opaque: nothing to premultiply
      for (int q = 0; q < 4; ++q) {
        acc.a += k[q] * 255;
        acc.r += k[q] * ((p[q] >> 16) & 0xff);
        acc.g += k[q] * ((p[q] >> 8) & 0xff);
        acc.b += k[q] * (p[q] & 0xff);
      }
      return;
    }
  }
  for (int j = 0; j < 2; ++j) {
    int yy = y0 + j;
    if (yy < 0 || yy >= h || wy[j] == 0) continue;
    const uint32_t* row = px + size_t(yy) * size_t(w);
    for (int i = 0; i < 2; ++i) {
      int xx = x0 + i;
      if (xx < 0 || xx >= w) continue;
      uint32_t p = row[xx];
      uint32_t a = p >> 24, k = wx[i] * wy[j];
      if (a == 0 || k == 0) continue;
      // c * a / 255, closely enough
      auto pre = [a](uint32_t c) { return (c * a * 257 + 32768) >> 16; };
      acc.a += k * a;
      acc.r += k * pre((p >> 16) & 0xff);
      acc.g += k * pre((p >> 8) & 0xff);
      acc.b += k * pre(p & 0xff);
    }
  }
}

// Straight 0xAARRGGBB from the sums of that many samples.
uint32_t Straight(const Premul& p, int samples) {
  uint32_t a = (p.a + (uint32_t(samples) << 15)) / (uint32_t(samples) << 16);
  if (a == 0) return 0;
  uint64_t inv = (uint64_t(255) << 24) / p.a;  // one division for the three channels
  auto c = [&](uint32_t v) {
    return uint32_t(std::min<uint64_t>(255, (v * inv + (1u << 23)) >> 24));
  };
  return a << 24 | c(p.r) << 16 | c(p.g) << 8 | c(p.b);
}

// One bilinear sample, straight: Straight of AddBilinear, with the two common cases inside the
// image (four clear texels, four opaque ones) taken without a division. The same bytes.
uint32_t SampleBilinear(const uint32_t* px, int w, int h, int fx, int fy) {
  int x0 = fx >> 16, y0 = fy >> 16;
  if (unsigned(x0) < unsigned(w - 1) && unsigned(y0) < unsigned(h - 1)) {
    const uint32_t* t = px + size_t(y0) * size_t(w) + x0;
    const uint32_t p0 = t[0], p1 = t[1], p2 = t[w], p3 = t[w + 1];
    if ((p0 | p1 | p2 | p3) >> 24 == 0) return 0;
    if ((p0 & p1 & p2 & p3) >> 24 == 0xff) {
      // The weights sum to 1 << 16: each channel is its weighted sum, rounded.
      uint32_t tx = uint32_t(fx >> 8) & 0xff, ty = uint32_t(fy >> 8) & 0xff;
      uint32_t k0 = (256 - tx) * (256 - ty), k1 = tx * (256 - ty), k2 = (256 - tx) * ty,
               k3 = tx * ty;
      auto ch = [&](int shift) {
        return (k0 * ((p0 >> shift) & 0xff) + k1 * ((p1 >> shift) & 0xff) +
                k2 * ((p2 >> shift) & 0xff) + k3 * ((p3 >> shift) & 0xff) + 32768) >>
               16;
      };
      return 0xff000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
  }
  Premul acc;
  AddBilinear(px, w, h, fx, fy, acc);
  return Straight(acc, 1);
}
}  // namespace

bool Graphics::DrawMapped(const Sprite& sprite, const Vec2 c[4], Color color, bool flipX,
                          bool flipY) {
  const Bitmap& bmp = sprite.bitmap();
  if (bmp.width() <= 0 || bmp.height() <= 0) return false;
  Vec2 ex = c[1] - c[0], ey = c[3] - c[0];
  Vec2 off = c[2] - (c[1] + ey);
  if (std::fabs(off.x) > 0.5f || std::fabs(off.y) > 0.5f) return false;  // not a parallelogram
  float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-4f) return true;  // no area: nothing shows
  float lx = c[0].x, hx = c[0].x, ly = c[0].y, hy = c[0].y;
  for (int i = 1; i < 4; ++i) {
    lx = std::min(lx, c[i].x), hx = std::max(hx, c[i].x);
    ly = std::min(ly, c[i].y), hy = std::max(hy, c[i].y);
  }
  int x0 = std::max(0, int(std::floor(lx)) - 1), y0 = std::max(0, int(std::floor(ly)) - 1);
  int x1 = std::min(Screen::width(), int(std::ceil(hx)) + 1);
  int y1 = std::min(Screen::height(), int(std::ceil(hy)) + 1);
  if (x1 <= x0 || y1 <= y0) return true;  // off the screen
  int w = x1 - x0, h = y1 - y0;
  constexpr int kMaxSide = 2048;
  if (w > kMaxSide || h > kMaxSide) return false;
  // Texel coordinates (x right, y down from the image's top) of a screen point p:
  // p - c[0] = u ex + v ey, u along the bottom edge and v up the left one.
  const float lenX = std::hypot(ex.x, ex.y), lenY = std::hypot(ey.x, ey.y);
  // A sprite drawn smaller than its image takes a few samples a pixel, not one; or, much
  // cheaper, one sample a pixel of its image made at the size it is drawn at.
  auto samples = [&](const Bitmap& b) {
    float shrink = std::max(float(b.width()) / std::max(1e-3f, lenX),
                            float(b.height()) / std::max(1e-3f, lenY));
    return std::clamp(int(std::ceil(shrink - 0.5f)), 1, 4);
  };
  if (drawsEveryFrame_) MakeUpright(sprite, lenX, lenY, flipX, flipY);
  const Bitmap* from = &bmp;
  int n = samples(bmp);
  if (n > 1)
    if (const Bitmap* small = ImageToTurn(sprite, lenX, lenY)) {
      from = small;
      n = samples(*small);
    }
  float bw = float(from->width()), bh = float(from->height());
  float ux = ey.y / det, uy = -ey.x / det, vx = -ex.y / det, vy = ex.x / det;
  float sx = flipX ? -bw : bw, sy = flipY ? bh : -bh;
  float tx0 = flipX ? bw : 0.0f, ty0 = flipY ? 0.0f : bh;
  float marginU = 1.5f / std::max(1.0f, lenX);
  float marginV = 1.5f / std::max(1.0f, lenY);
  const uint32_t* src = from->data();
  int iw = from->width(), ih = from->height();
  constexpr float kFixed = 65536.0f;
  // Row j of the box, pixels [lo, hi) of it at most: the pixels [i0, i1) that the sprite (and
  // a margin) covers there, each written to out[i - i0]; the rest are clear.
  auto mapRow = [&](int j, int lo, int hi, int& i0, int& i1, uint32_t* out) {
    float px0 = float(x0) + 0.5f - c[0].x, py = float(y0 + j) + 0.5f - c[0].y;
    float u0 = px0 * ux + py * uy, v0 = px0 * vx + py * vy;
    // u and v are linear along the row.
    float first = 0.0f, last = float(w - 1);
    auto within = [&](float start, float step, float lo, float hi) {
      if (std::fabs(step) < 1e-12f) {
        if (start < lo || start > hi) last = -1.0f;
        return;
      }
      float a = (lo - start) / step, b = (hi - start) / step;
      if (a > b) std::swap(a, b);
      first = std::max(first, std::ceil(a));
      last = std::min(last, std::floor(b));
    };
    within(u0, ux, -marginU, 1.0f + marginU);
    within(v0, vx, -marginV, 1.0f + marginV);
    int covered0 = last < first ? w : int(first), covered1 = last < first ? w : int(last) + 1;
    i0 = std::max(covered0, lo);
    i1 = std::max(i0, std::min(covered1, hi));
    if (n == 1) {
      // One sample a pixel, stepped in fixed point along the row from the covered start.
      float u = u0 + float(covered0) * ux, v = v0 + float(covered0) * vx;
      int dx = int(std::lround(ux * sx * kFixed)), dy = int(std::lround(vx * sy * kFixed));
      int fx = int(std::floor((tx0 + u * sx - 0.5f) * kFixed)) + (i0 - covered0) * dx;
      int fy = int(std::floor((ty0 + v * sy - 0.5f) * kFixed)) + (i0 - covered0) * dy;
      for (int i = i0; i < i1; ++i, fx += dx, fy += dy)
        out[i - i0] = SampleBilinear(src, iw, ih, fx, fy);
      return;
    }
    for (int i = i0; i < i1; ++i) {
      float px = px0 + float(i);
      Premul acc;
      for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a) {
          float qx = px + (float(a) + 0.5f) / float(n) - 0.5f;
          float qy = py + (float(b) + 0.5f) / float(n) - 0.5f;
          float su = qx * ux + qy * uy, sv = qx * vx + qy * vy;
          float tx = tx0 + su * sx - 0.5f, ty = ty0 + sv * sy - 0.5f;
          AddBilinear(src, iw, ih, int(std::floor(tx * kFixed)), int(std::floor(ty * kFixed)), acc);
        }
      out[i - i0] = Straight(acc, n * n);
    }
  };

  Rgba8 k = ToRgba8(color);
  blit::Frame f;
  if (WritableFrame(f)) {
    // Straight onto the frame, blended as SDL blends a copy, inside the clip.
    if (mappedRow_.size() < size_t(w)) mappedRow_.resize(size_t(w));
    bool white = (k.r & k.g & k.b & k.a) == 255;
    int lo = std::max(0, f.clipX0 - x0), hi = std::min(w, f.clipX1 - x0);
    for (int j = std::max(0, f.clipY0 - y0); j < std::min(h, f.clipY1 - y0); ++j) {
      int i0 = 0, i1 = 0;
      mapRow(j, lo, hi, i0, i1, mappedRow_.data());
      if (i1 <= i0) continue;
      uint32_t* row = f.pixels + size_t(y0 + j) * size_t(f.pitch) + x0;
      if (white)
        blit::BlendRow(row + i0, mappedRow_.data(), i1 - i0);
      else
        blit::CopyTinted(f, x0 + i0, y0 + j, mappedRow_.data(), w, i1 - i0, 1, {k.r, k.g, k.b, k.a},
                         true);
    }
    return true;
  }
  if (!scratch_ || w > scratchW_ || h > scratchH_) {
    int sw = std::max({w, scratchW_, 256}), sh = std::max({h, scratchH_, 256});
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, sw, sh);
    if (!tex) return false;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = tex;
    scratchW_ = sw;
    scratchH_ = sh;
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
  }
  // Locking waits for the draws queued from the scratch before: it is reused at once.
  SDL_Rect area{0, 0, w, h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scratch_, &area, &pixels, &pitch) != 0) return false;
  for (int j = 0; j < h; ++j) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels) + j * pitch);
    int i0 = 0, i1 = 0;
    mapRow(j, 0, w, i0, i1, row + 0);
    // The mapped pixels went to the row's start: move them to their place, clear the rest.
    std::copy_backward(row, row + (i1 - i0), row + i1);
    std::fill(row, row + i0, 0u);
    std::fill(row + i1, row + w, 0u);
  }
  SDL_UnlockTexture(scratch_);
  SDL_SetTextureColorMod(scratch_, k.r, k.g, k.b);
  SDL_SetTextureAlphaMod(scratch_, k.a);
  SDL_Rect d{x0, y0, w, h};
  if (SpoilsPicture()) return true;
  SDL_RenderCopy(renderer_, scratch_, &area, &d);
  return true;
}

void Graphics::MakeUpright(const Sprite& sprite, float lenX, float lenY, bool flipX, bool flipY) {
  int w = int(std::lround(lenX)), h = int(std::lround(lenY));
  if (w <= 0 || h <= 0 || (w == sprite.width() && h == sprite.height() && !flipX && !flipY) ||
      !Cacheable(w, h) || InBands(long(w) * long(h)))
    return;
  ImageCache::Key key{sprite.serial(), w, h, uint64_t(flipX) | uint64_t(flipY) << 1};
  if (images_.Find(key) || !MayMake(long(w) * long(h))) return;
  Bitmap image(w, h);
  PaintRows({&sprite, w, h, flipX, flipY}, image, 0, h);
  Prime(images_.Add(key, image));
}

const Bitmap* Graphics::ImageToTurn(const Sprite& sprite, float lenX, float lenY) {
  int w = std::max(1, int(std::lround(lenX))), h = std::max(1, int(std::lround(lenY)));
  ImageCache::Key key{sprite.serial(), w, h, kToTurn};
  if (const Bitmap* kept = images_.FindPixels(key)) return kept;
  if (!Cacheable(w, h) || !MayMake(long(w) * long(h))) return nullptr;
  const Bitmap& bmp = sprite.bitmap();
  Bitmap image(w, h);
  image.CopyScaled(bmp, {0, 0, bmp.width(), bmp.height()}, {0, 0, w, h});
  return images_.AddPixels(key, std::move(image));
}

void Graphics::DrawSliced(const Sprite& sprite, const ScreenRect& dst, float borderScale,
                          Color color, DrawnSizes* ui) {
  IntRect px = Pixels(dst);
  if (px.w <= 0 || px.h <= 0) return;
  Sprite::Border b = sprite.border();
  uint64_t variant =
      HashMix(HashMix(HashMix(HashMix(HashMix(7, b.left), b.bottom), b.right), b.top), borderScale);
  ImageCache::Key key{sprite.serial(), px.w, px.h, variant};
  ScreenRect at{float(px.x), float(px.y), float(px.w), float(px.h)};
  bool resizing = ui && Resizing(*ui, px.w, px.h);
  if (software_ && resizing && !images_.Find(key) && DrawResizing(sprite, *ui, variant, at, color))
    return;
  Recipe recipe{&sprite, px.w, px.h, false, false, true, borderScale};
  if (!software_ || !Cacheable(px.w, px.h)) {
    DrawScaled(recipe, px.x, px.y, at, color);
    return;
  }
  DrawMade(key, recipe, px.x, px.y, at, color, ui, resizing);
}

void Graphics::PaintRows(const Recipe& r, Bitmap& image, int first, int end) {
  const Bitmap& bmp = r.sprite->bitmap();
  if (!r.sliced) {
    image.CopyScaled(bmp, {0, 0, bmp.width(), bmp.height()}, {0, 0, r.w, r.h}, r.flipX, r.flipY,
                     first, end);
    return;
  }
  Slices(*r.sprite, r.w, r.h, r.borderScale).Each([&](const ScreenRect& src, const IntRect& d) {
    Bitmap::Rect from{int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.w)),
                      int(std::lround(src.h))};
    image.CopyScaled(bmp, from, {d.x, d.y, d.w, d.h}, false, false, first - d.y, end - d.y);
  });
}

void Graphics::DrawMade(const ImageCache::Key& key, const Recipe& recipe, int x, int y,
                        const ScreenRect& dst, Color color, DrawnSizes* ui, bool resizing) {
  SDL_Texture* tex = images_.Find(key);
  if (!tex) {
    long pixels = long(recipe.w) * long(recipe.h);
    if (!resizing && InBands(pixels)) {
      AskInBands(key, recipe);
      DrawStandIn(recipe, x, y, dst, color);
      return;
    }
    if (resizing || !MayMake(pixels)) {
      DrawStandIn(recipe, x, y, dst, color);
      return;
    }
    Bitmap image(recipe.w, recipe.h);
    PaintRows(recipe, image, 0, recipe.h);
    tex = images_.Add(key, image);
    if (!tex) return;
    Prime(tex);
  }
  if (ui && !resizing) *ui = MadeAt(*ui, recipe.w, recipe.h, key.variant);
  CopyWhole(tex, x, y, color);
}

bool Graphics::InBands(long pixels) const {
  return drawsEveryFrame_ && !preparing_ && pixels > kBudget;
}

void Graphics::AskInBands(const ImageCache::Key& key, const Recipe& recipe) {
  if (!(making_.key == key)) {
    bool busy =
        making_.asked >= framesDrawn_ - 1 && (making_.rows > 0 || making_.asked == framesDrawn_);
    if (busy) return;  // another's turn
    making_.key = key;
    making_.image = Bitmap(recipe.w, recipe.h);
    making_.rows = 0;
  }
  making_.recipe = recipe;
  making_.asked = framesDrawn_;
}

void Graphics::ContinueMaking() {
  if (making_.asked != framesDrawn_ || !making_.recipe.sprite) return;
  const Recipe& r = making_.recipe;
  // The frame's budget went to the smaller images first; a band takes at least a quarter.
  long room = std::max(kBudget / 4, kBudget - madeThisFrame_);
  int end = int(std::min<long>(r.h, making_.rows + std::max<long>(1, room / r.w)));
  PaintRows(r, making_.image, making_.rows, end);
  madeThisFrame_ += long(end - making_.rows) * long(r.w);
  making_.rows = end;
  if (end < r.h) return;
  Prime(images_.Add(making_.key, making_.image));
  making_ = Making{};
}

void Graphics::DrawStandIn(const Recipe& r, int x, int y, const ScreenRect& dst, Color color) {
  blit::Frame f;
  SDL_Texture* tex = TextureOf(*r.sprite);
  if (!tex || !drawsEveryFrame_ || preparing_ || !WritableFrame(f)) {
    DrawScaled(r, x, y, dst, color);
    return;
  }
  Rgba8 k = ToRgba8(color);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  const Bitmap& bmp = r.sprite->bitmap();
  auto stretch = [&](const Bitmap::Rect& from, int tx, int ty, int tw, int th, bool fx, bool fy) {
    if (mappedRow_.size() < size_t(tw)) mappedRow_.resize(size_t(tw));
    blit::StretchNearest(f, tx, ty, tw, th, bmp.data(), bmp.width(), from.x, from.y, from.w, from.h,
                         {k.r, k.g, k.b, k.a}, mode != SDL_BLENDMODE_NONE || k.a < 255, fx, fy,
                         mappedRow_.data());
  };
  if (!r.sliced) {
    stretch({0, 0, bmp.width(), bmp.height()}, x, y, r.w, r.h, r.flipX, r.flipY);
    return;
  }
  Slices(*r.sprite, r.w, r.h, r.borderScale).Each([&](const ScreenRect& src, const IntRect& d) {
    stretch({int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.w)),
             int(std::lround(src.h))},
            x + d.x, y + d.y, d.w, d.h, false, false);
  });
}

void Graphics::DrawScaled(const Recipe& r, int x, int y, const ScreenRect& dst, Color color) {
  SDL_Texture* tex = TextureOf(*r.sprite);
  if (!tex) return;
  if (!r.sliced) {
    DrawRect(tex, nullptr, dst, color, r.flipX, r.flipY);
    return;
  }
  Slices(*r.sprite, r.w, r.h, r.borderScale).Each([&](const ScreenRect& src, const IntRect& d) {
    DrawRect(tex, &src, ScreenRect{float(x + d.x), float(y + d.y), float(d.w), float(d.h)}, color);
  });
}

bool Graphics::Resizing(DrawnSizes& sizes, int w, int h) {
  if (sizes.frame == framesDrawn_ - 1 && (sizes.w != w || sizes.h != h))
    sizes.resized = framesDrawn_;
  sizes.w = w;
  sizes.h = h;
  sizes.frame = framesDrawn_;
  if (preparing_) return false;
  // A big image may keep its size for a frame or two at the turn of a bounce.
  constexpr long kBig = 128 * 1024;
  long within = long(w) * long(h) > kBig ? 2 : 0;
  return framesDrawn_ - sizes.resized <= within;
}

bool Graphics::DrawResizing(const Sprite& sprite, const DrawnSizes& sizes, uint64_t variant,
                            const ScreenRect& dst, Color color) {
  if (sizes.madeW <= 0 || sizes.madeVariant != variant) return false;
  SDL_Texture* tex = images_.Find({sprite.serial(), sizes.madeW, sizes.madeH, variant});
  if (!tex) return false;
  // Sampled, not filtered: SDL filters a scaled copy through temporary images, twice the work
  // and allocations in each frame of the change, which lasts a few frames.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  DrawRect(tex, nullptr, dst, color);
  return true;
}

bool Graphics::MayMake(long pixels) {
  // The budget spreads the making over frames drawn one after another; a frame drawn alone
  // (a capture, a screenshot) is drawn whole.
  if (preparing_ || !drawsEveryFrame_) return true;
  if (madeThisFrame_ > 0 && madeThisFrame_ + pixels > kBudget) return false;
  madeThisFrame_ += pixels;
  return true;
}

void Graphics::FillRect(const ScreenRect& r, Color color) {
  Rgba8 k = ToRgba8(color);
  if (k.a == 0) return;  // SDL's blend of a clear colour leaves every pixel as it is
  blit::Frame f;
  if ((k.a < 255 || inPicture_) && WritableFrame(f)) {
    // SDL fills the whole pixels from the corner's, as wide as the width's whole pixels.
    blit::FillBlend(f, int(r.x), int(r.y), std::max(1, int(r.w)), std::max(1, int(r.h)),
                    {k.r, k.g, k.b, k.a});
    return;
  }
  if (SpoilsPicture()) return;
  SDL_SetRenderDrawBlendMode(renderer_, k.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
  SDL_FRect area{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &area);
}

void Graphics::DrawTriangles(SDL_Texture* tex, std::span<const SDL_Vertex> v,
                             std::span<const int> indices) {
  if (v.empty() || SpoilsPicture()) return;
  // The software renderer fills untextured see-through triangles through a temporary image
  // each; a white texture tinted by the vertex colours draws the same without one.
  if (!tex && software_)
    if (Sprite* white = Sprites::Find("white")) tex = TextureOf(*white);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (tex) SDL_GetTextureBlendMode(tex, &mode);
  bool blendNow = false;
  if (mode == SDL_BLENDMODE_NONE)
    for (const SDL_Vertex& x : v) blendNow |= x.color.a < 255;
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, tex, v.data(), int(v.size()),
                     indices.empty() ? nullptr : indices.data(), int(indices.size()));
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

void Graphics::Clip(const ScreenRect* r) {
  clipped_ = r != nullptr;
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect c{int(std::floor(r->x)), int(std::floor(r->y)), int(std::ceil(r->w)),
             int(std::ceil(r->h))};
  clip_[0] = c.x, clip_[1] = c.y, clip_[2] = c.x + c.w, clip_[3] = c.y + c.h;
  SDL_RenderSetClipRect(renderer_, &c);
}

bool Graphics::WritableFrame(blit::Frame& out) {
  if (!software_) return false;
  if (inPicture_) {
    out.pixels = pictureCanvas_.data();
    out.pitch = pictureW_;
    out.clipX0 = 0, out.clipY0 = 0, out.clipX1 = pictureW_, out.clipY1 = pictureH_;
    return true;
  }
  SDL_Surface* s = frame_;
  if (!s)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(window);
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->pitch % 4 != 0 ||
      (s->format->format != SDL_PIXELFORMAT_ARGB8888 &&
       s->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  // What SDL was asked to draw before lands first.
  SDL_RenderFlush(renderer_);
  out.pixels = static_cast<uint32_t*>(s->pixels);
  out.pitch = s->pitch / 4;
  out.clipX0 = 0, out.clipY0 = 0, out.clipX1 = s->w, out.clipY1 = s->h;
  if (clipped_) {
    out.clipX0 = std::max(0, clip_[0]), out.clipY0 = std::max(0, clip_[1]);
    out.clipX1 = std::min(s->w, clip_[2]), out.clipY1 = std::min(s->h, clip_[3]);
  }
  return true;
}

void Graphics::Prime(SDL_Texture* tex) {
  blit::Frame f;
  if (!tex || inPicture_ || !WritableFrame(f) || f.clipX1 <= f.clipX0 || f.clipY1 <= f.clipY0)
    return;
  // One pixel copied and put back: the frame is as it was.
  uint32_t& at = f.pixels[size_t(f.clipY0) * size_t(f.pitch) + size_t(f.clipX0)];
  const uint32_t kept = at;
  SDL_Rect one{0, 0, 1, 1}, to{f.clipX0, f.clipY0, 1, 1};
  SDL_RenderCopy(renderer_, tex, &one, &to);
  SDL_RenderFlush(renderer_);
  at = kept;
}

bool Graphics::CopyTinted(SDL_Texture* tex, int x, int y, Rgba8 k) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(tex, &mode) != 0 ||
      (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE))
    return false;
  blit::Frame f;
  if (!WritableFrame(f)) return false;
  // The software renderer's streaming textures lock onto their own pixels.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  // An opaque image drawn see-through is blended, as DrawRect and CopyWhole have SDL do.
  blit::CopyTinted(f, x, y, static_cast<const uint32_t*>(pixels), pitch / 4, w, h,
                   {k.r, k.g, k.b, k.a}, mode == SDL_BLENDMODE_BLEND || k.a < 255);
  SDL_UnlockTexture(tex);
  return true;
}

void Graphics::SortRenderers() {
  // The list is in creation order; sorting by (order, serial) keeps that order among equals
  // without the buffer a stable sort takes.
  order_.assign(Renderer::all().begin(), Renderer::all().end());
  std::sort(order_.begin(), order_.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->serial() < b->serial();
  });
}

Graphics::Still Graphics::UpdateBackground(const Camera& cam) {
  ScreenRect vp = Screen::viewport();
  const ScreenRect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
  inBackground_.assign(order_.size(), 0);
  moving_.clear();
  uint64_t key = HashMix(HashMix(uint64_t(Screen::width()), uint64_t(Screen::height())), vp.x);
  key = HashMix(HashMix(HashMix(key, vp.y), vp.w), vp.h);
  Color bg = cam.backgroundColor();
  for (float v : {bg.r, bg.g, bg.b}) key = HashMix(key, v);
  size_t count = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    Renderer* r = order_[i];
    Renderer::Look look;
    bool known = r->LookOf(cam, look);
    if (known && look.key == r->lastLook_) {
      r->stillFrames_ = std::min(r->stillFrames_ + 1, kSettleFrames);
    } else {
      r->lastLook_ = look.key;
      r->stillFrames_ = 0;
    }
    // Below no moving renderer drawn before it, it may as well be drawn first.
    bool still = known && r->stillFrames_ >= kSettleFrames;
    if (still)
      for (const ScreenRect& m : moving_)
        if (Overlap(m, look.bounds)) {
          still = false;
          break;
        }
    if (still) {
      inBackground_[i] = 1;
      key = HashMix(HashMix(key, uint64_t(r->serial())), look.key);
      ++count;
    } else {
      moving_.push_back(known ? look.bounds : everywhere);
    }
  }
  backgroundCount_ = count;
  if (count < 2) return Still::none;  // one copy for one sprite gains nothing
  int w = Screen::width(), h = Screen::height();
  if (background_ && key == backgroundKey_ && w == backgroundW_ && h == backgroundH_)
    return Still::ready;
  if (framesDrawn_ - lastComposed_ < kComposeEvery) return Still::none;
  if (!background_ || w != backgroundW_ || h != backgroundH_) {
    if (background_) SDL_DestroyTexture(background_);
    background_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    backgroundW_ = w;
    backgroundH_ = h;
    if (!background_) return Still::none;
    SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
  }
  backgroundKey_ = key;
  return Still::compose;
}

// Everything drawn in the world is a Renderer of order_ (new kinds join as renderers that tell
// no look of their own: drawn every frame): the still background relies on seeing it all.
void Graphics::DrawWorld(const Camera& cam, Still still) {
  ScreenRect vp = Screen::viewport();
  if (still == Still::ready) {
    CopyWhole(background_, 0, 0, Color{1, 1, 1, 1});
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    FillRect(vp, cam.backgroundColor().WithAlpha(1.0f));
  }
  Clip(&vp);
  if (still == Still::compose) {
    // The still part is drawn on the screen itself and kept from there: its images are only
    // ever copied onto the screen, and SDL's software renderer allocates each time an image
    // changes the surface it is copied onto.
    for (size_t i = 0; i < order_.size(); ++i)
      if (inBackground_[i]) order_[i]->Draw(*this, cam);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(background_, nullptr, &pixels, &pitch) == 0) {
      bool read =
          SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
      SDL_UnlockTexture(background_);
      if (read) {
        lastComposed_ = framesDrawn_;
        ++backgroundsComposed_;
      } else {
        backgroundKey_ = 0;
      }
    } else {
      backgroundKey_ = 0;
    }
  }
  for (size_t i = 0; i < order_.size(); ++i)
    if (still == Still::none || !inBackground_[i]) order_[i]->Draw(*this, cam);
  Clip(nullptr);
}

void Graphics::DrawFrame() {
  images_.NextFrame();
  madeThisFrame_ = 0;
  if (Camera* cam = Camera::main()) {
    SortRenderers();
    DrawWorld(*cam, software_ ? UpdateBackground(*cam) : Still::none);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  ui::DrawCanvases(*this);
  ContinueMaking();
  ++framesDrawn_;
}

void Graphics::PrepareScene() {
  Camera* cam = Camera::main();
  if (cam) {
    SortRenderers();
    for (Renderer* r : order_) {
      Renderer::Look look;
      if (!r->LookOf(*cam, look)) continue;
      r->lastLook_ = look.key;
      r->stillFrames_ = kSettleFrames - 1;  // this frame's look makes it settled
    }
  }
  preparing_ = true;
  DrawFrame();
  ui::DrawHiddenToo(*this);
  preparing_ = false;
}

namespace {
// Pixels of pictures let go, for the next ones: a fresh buffer the size of a popup costs its
// first touch of each page.
std::vector<std::vector<uint32_t>>& SparePictures() {
  static std::vector<std::vector<uint32_t>> spare;
  return spare;
}
}  // namespace

void Picture::Release() {
  auto& spare = SparePictures();
  if (!pixels.empty() && spare.size() < 2) spare.push_back(std::move(pixels));
  pixels = {};
  w = h = 0;
  key = 0;
  unusable = partial = false;
}

bool Graphics::MayLayOutText() {
  if (!inPicture_ || !pictureMade_) return true;
  constexpr int kTexts = 6;  // about 2 ms of laying out text
  if (pictureTextsFrame_ != framesDrawn_) {
    pictureTextsFrame_ = framesDrawn_;
    pictureTexts_ = 0;
  }
  if (pictureTexts_ < kTexts) {
    ++pictureTexts_;
    return true;
  }
  pictureMade_->partial = true;
  return false;
}

bool Graphics::picturesAllowed() const {
  blit::Frame f;
  return software_ && drawsEveryFrame_ && !preparing_ && !inPicture_ &&
         const_cast<Graphics*>(this)->WritableFrame(f);
}

bool Graphics::BeginPicture(const ScreenRect& area, Picture& into) {
  if (!picturesAllowed()) return false;
  int w = Screen::width(), h = Screen::height();
  int x0 = std::clamp(int(std::floor(area.x)), 0, w),
      y0 = std::clamp(int(std::floor(area.y)), 0, h);
  int x1 = std::clamp(int(std::ceil(area.x + area.w)), 0, w);
  int y1 = std::clamp(int(std::ceil(area.y + area.h)), 0, h);
  if (x1 <= x0 || y1 <= y0) return false;
  // What SDL was asked to draw lands on the screen first.
  SDL_RenderFlush(renderer_);
  if (pictureW_ != w || pictureH_ != h) {
    pictureCanvas_.assign(size_t(w) * size_t(h), 0u);
    pictureW_ = w;
    pictureH_ = h;
  }
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = pictureCanvas_.data() + size_t(y) * size_t(w);
    std::fill(row + x0, row + x1, 0u);
  }
  into.area = {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
  into.w = x1 - x0;
  into.h = y1 - y0;
  into.unusable = into.partial = false;
  pictureMade_ = &into;
  inPicture_ = true;
  pictureSpoiled_ = false;
  return true;
}

bool Graphics::EndPicture(Picture& into) {
  if (!inPicture_) return false;
  inPicture_ = false;
  pictureMade_ = nullptr;
  if (pictureSpoiled_) {
    into.Release();
    into.unusable = true;
    return false;
  }
  const size_t n = size_t(into.w) * size_t(into.h);
  auto& spare = SparePictures();
  if (into.pixels.size() < n && !spare.empty()) {
    into.pixels.swap(spare.back());
    spare.pop_back();
  }
  if (into.pixels.size() < n) into.pixels.resize(n);
  // The blends onto a see-through image leave its colours multiplied by their alpha (as SDL's
  // do).
  int x0 = int(into.area.x), y0 = int(into.area.y);
  for (int j = 0; j < into.h; ++j) {
    const uint32_t* from = pictureCanvas_.data() + size_t(y0 + j) * size_t(pictureW_) + x0;
    blit::Unpremultiply(into.pixels.data() + size_t(j) * size_t(into.w), from, into.w);
  }
  return true;
}

bool Graphics::SpoilsPicture() {
  if (!inPicture_) return false;
  pictureSpoiled_ = true;
  return true;
}

void Graphics::DrawPicture(const Picture& picture, const ScreenRect& dst, float alpha) {
  blit::Frame f;
  if (picture.w <= 0 || picture.h <= 0 || alpha <= 0.0f || !WritableFrame(f)) return;
  IntRect px = Pixels(dst);
  if (px.w <= 0 || px.h <= 0) return;
  if (mappedRow_.size() < size_t(px.w)) mappedRow_.resize(size_t(px.w));
  uint32_t a = uint32_t(std::lround(mathf::Clamp01(alpha) * 255.0f));
  blit::StretchNearest(f, px.x, px.y, px.w, px.h, picture.pixels.data(), picture.w, 0, 0, picture.w,
                       picture.h, {255, 255, 255, a}, true, false, false, mappedRow_.data());
}

Renderer::Renderer() : serial_(nextSerial_++) {}

Renderer::~Renderer() {
  if (listed_) std::erase(all_, this);
}

void Renderer::OnEnable() {
  if (listed_) return;
  // Room for a busy battle's sprites from the first, so that no arrival allocates here.
  if (all_.capacity() == 0) all_.reserve(2048);
  // Keep creation order so equal sorting orders draw oldest first.
  auto it = std::lower_bound(all_.begin(), all_.end(), this,
                             [](Renderer* a, Renderer* b) { return a->serial_ < b->serial_; });
  all_.insert(it, this);
  listed_ = true;
}

void Renderer::OnDisable() {
  if (!listed_) return;
  std::erase(all_, this);
  listed_ = false;
}

}  // namespace engine
