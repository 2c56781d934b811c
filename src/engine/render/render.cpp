#include "engine/render/render.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace engine {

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

Graphics::Graphics(SDL_Renderer* r) : renderer_(r), generation_(nextGeneration_++) {
  order_.reserve(256);
}

Graphics::~Graphics() {
  if (current_ == this) current_ = nullptr;
}

SDL_Texture* Graphics::TextureOf(const Sprite& s) {
  Sprite& sprite = const_cast<Sprite&>(s);
  if (sprite.texture_ && sprite.generation_ == generation_) return sprite.texture_;
  const Bitmap& bmp = sprite.bitmap_;
  if (bmp.width() <= 0 || bmp.height() <= 0) return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, bmp.width(), bmp.height());
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, bmp.data(), bmp.width() * 4);
  // Opaque images (the sky, plain fills) are copied without blending: much cheaper in the
  // software renderer. DrawRect blends them when their colour is see-through.
  bool opaque = true;
  for (size_t i = 0, n = size_t(bmp.width()) * bmp.height(); i < n && opaque; ++i)
    opaque = (bmp.data()[i] >> 24) == 0xff;
  SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  sprite.texture_ = tex;
  sprite.generation_ = generation_;
  ++Sprites::uploads_;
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
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (tex) SDL_GetTextureBlendMode(tex, &mode);
  bool blendNow = mode == SDL_BLENDMODE_NONE && k.a < 255;
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
  if (blendNow) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

void Graphics::DrawRect(SDL_Texture* tex, const ScreenRect* src, const ScreenRect& dst, Color color,
                        bool flipX, bool flipY) {
  if (dst.w <= 0 || dst.h <= 0) return;
  Rgba8 k = ToRgba8(color);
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

void Graphics::FillRect(const ScreenRect& r, Color color) {
  Rgba8 k = ToRgba8(color);
  SDL_SetRenderDrawBlendMode(renderer_, k.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
  SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &f);
}

void Graphics::DrawTriangles(SDL_Texture* tex, std::span<const SDL_Vertex> v,
                             std::span<const int> indices) {
  if (v.empty()) return;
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
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect c{int(std::floor(r->x)), int(std::floor(r->y)), int(std::ceil(r->w)),
             int(std::ceil(r->h))};
  SDL_RenderSetClipRect(renderer_, &c);
}

void Graphics::DrawFrame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Camera* cam = Camera::main();
  ScreenRect vp = Screen::viewport();
  if (cam) {
    FillRect(vp, cam->backgroundColor().WithAlpha(1.0f));
    Clip(&vp);
    order_.assign(Renderer::all().begin(), Renderer::all().end());
    std::stable_sort(order_.begin(), order_.end(), [](Renderer* a, Renderer* b) {
      return a->sortingOrder() < b->sortingOrder();
    });
    for (Renderer* r : order_) r->Draw(*this, *cam);
    Clip(nullptr);
  }
  ui::DrawCanvases(*this);
  ++framesDrawn_;
}

Renderer::Renderer() : serial_(nextSerial_++) {}

Renderer::~Renderer() {
  if (listed_) std::erase(all_, this);
}

void Renderer::OnEnable() {
  if (listed_) return;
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
