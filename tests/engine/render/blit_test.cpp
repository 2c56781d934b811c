// The renderer's own pixel loops write what SDL's software renderer writes for the same drawing:
// see-through fills and tinted copies, compared byte for byte with SDL on random pictures, in
// both frame formats (an off-screen one with alpha, a window's without); and a graphics that
// writes its frame itself draws the same frame as one that leaves all to SDL.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/platform_fixture.h"
#include "engine/render/blit.h"

using namespace engine;

namespace {
// Random pixels, a good share of them clear or opaque, as pictures have.
std::vector<uint32_t> RandomPixels(size_t n, std::mt19937& rng) {
  std::vector<uint32_t> px(n);
  for (uint32_t& p : px) {
    uint32_t a = rng() % 4 == 0 ? 0u : rng() % 4 == 0 ? 255u : rng() & 0xff;
    p = (rng() & 0xffffffu) | a << 24;
  }
  return px;
}

// A software renderer on a surface of its own, which SDL alone draws on.
struct SdlCanvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SdlCanvas(int w, int h, Uint32 format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~SdlCanvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Set(const std::vector<uint32_t>& px) {
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(static_cast<char*>(surface->pixels) + y * surface->pitch,
                  &px[size_t(y) * surface->w], size_t(surface->w) * 4);
  }
  std::vector<uint32_t> Get(uint32_t mask) const {
    std::vector<uint32_t> px(size_t(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x)
        px[size_t(y) * surface->w + x] =
            reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) +
                                              y * surface->pitch)[x] &
            mask;
    return px;
  }
  blit::Frame Frame(int x0, int y0, int x1, int y1) const {
    return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, x0, y0, x1, y1};
  }
};

long Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  long n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}
}  // namespace

// A shade over the field, a tinted panel and text on it, a tinted sprite turned: the frame the
// program's graphics draws (writing the frame itself) and one drawn by SDL alone are the same.
class BlitFrameTest : public PlatformTest {};

TEST_F(BlitFrameTest, AGraphicsThatWritesItsFrameDrawsWhatSdlDraws) {
  ASSERT_TRUE(platform_->graphics().software());
  MakeCamera(Color::Rgb(0x336699));
  Bitmap halves(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) halves.Set(x, y, x < 20 ? 0xffff0000u : 0x800000ffu);
  Sprite* s = Sprites::Add("test/blit-halves", std::move(halves), 40.0f);
  auto* turned = world().CreateObject("Turned")->AddComponent<SpriteRenderer>(s);
  turned->transform().localScale({3, 2});
  turned->transform().localRotation(33);
  turned->color(Color{1, 0.5f, 0.8f, 0.7f});
  GameObject* canvas = ui::MakeCanvas("Canvas");
  ui::MakeImage("Shade", &canvas->transform(), nullptr, Color{0, 0, 0, 0.62f})
      ->GetComponent<RectTransform>()
      ->Stretch();
  ui::MakeImage("Panel", &canvas->transform(), Sprites::Find("rounded"), Color{1, 0.9f, 0.7f, 0.8f})
      ->GetComponent<RectTransform>()
      ->Place({0.5f, 0.5f}, {200, 0}, {700, 400});
  ui::MakeText("Label", &canvas->transform(), "Victory 2000", 60, Color{0.4f, 0.2f, 0.1f, 0.9f})
      ->GetComponent<RectTransform>()
      ->Place({0.5f, 0.5f}, {200, 0}, {600, 100});
  Bitmap ours = Capture();

  SdlCanvas alone(1280, 720, SDL_PIXELFORMAT_ARGB8888);
  {
    Graphics sdl(alone.renderer);  // no frame of its own to write: SDL draws everything
    sdl.DrawFrame();
    SDL_RenderFlush(alone.renderer);
  }
  std::vector<uint32_t> theirs = alone.Get(0xffffffffu);
  long differ = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) differ += ours.At(x, y) != theirs[size_t(y) * 1280 + x];
  EXPECT_EQ(differ, 0);
  // What was drawn: the shade, the panel and the sprite's two tinted halves.
  EXPECT_NE(Rgb(ours, 20, 20), 0x336699u);
  EXPECT_GT(Count(ours, Rgb(ours, 640 + 133 - 100, 360)), 1000);
}

TEST(BlitTest, Div255IsTheDivisionRoundedDown) {
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(blit::Div255(x), x / 255) << x;
}

TEST(BlitTest, FillsAndTintedCopiesWriteWhatSdlWrites) {
  std::mt19937 rng(12);
  const int W = 157, H = 93;
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    // A window's frame has no alpha: its top byte is never read.
    const uint32_t mask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xffffffffu : 0x00ffffffu;
    SdlCanvas sdl(W, H, format), ours(W, H, format);
    std::vector<uint32_t> under = RandomPixels(size_t(W) * H, rng);
    std::vector<uint32_t> image = RandomPixels(61 * 47, rng);
    SDL_Texture* tex =
        SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 61, 47);
    SDL_UpdateTexture(tex, nullptr, image.data(), 61 * 4);
    struct Case {
      int x, y;         // the fill's or the copy's corner, partly outside the clip on purpose
      blit::Tint tint;  // of the fill or the copy
      bool blend;       // the copy's image blended (false: an opaque image, its colours tinted)
    };
    const Case cases[] = {
        {3, 5, {200, 30, 90, 128}, true},    {-20, -9, {0, 0, 0, 158}, true},
        {120, 70, {255, 255, 255, 1}, true}, {40, 20, {17, 250, 99, 254}, true},
        {10, 30, {90, 180, 255, 255}, true}, {50, 40, {120, 200, 40, 255}, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.x);
      SDL_Rect clip{7, 4, 140, 80};
      // The fill.
      sdl.Set(under);
      ours.Set(under);
      SDL_RenderSetClipRect(sdl.renderer, &clip);
      SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(sdl.renderer, Uint8(c.tint.r), Uint8(c.tint.g), Uint8(c.tint.b),
                             Uint8(c.tint.a));
      SDL_Rect fill{c.x, c.y, 70, 50};
      SDL_RenderFillRect(sdl.renderer, &fill);
      SDL_RenderFlush(sdl.renderer);
      blit::FillBlend(ours.Frame(clip.x, clip.y, clip.x + clip.w, clip.y + clip.h), c.x, c.y, 70,
                      50, c.tint);
      // (An opaque fill is SDL's own, plain one.)
      if (c.tint.a < 255) {
        EXPECT_EQ(Differ(sdl.Get(mask), ours.Get(mask)), 0) << "fill";
      }
      // The copy.
      sdl.Set(under);
      ours.Set(under);
      SDL_SetTextureBlendMode(tex, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(tex, Uint8(c.tint.r), Uint8(c.tint.g), Uint8(c.tint.b));
      SDL_SetTextureAlphaMod(tex, Uint8(c.tint.a));
      SDL_Rect to{c.x, c.y, 61, 47};
      SDL_RenderCopy(sdl.renderer, tex, nullptr, &to);
      SDL_RenderFlush(sdl.renderer);
      blit::CopyTinted(ours.Frame(clip.x, clip.y, clip.x + clip.w, clip.y + clip.h), c.x, c.y,
                       image.data(), 61, 61, 47, c.tint, c.blend);
      EXPECT_EQ(Differ(sdl.Get(mask), ours.Get(mask)), 0) << "copy";
    }
    SDL_DestroyTexture(tex);
  }
}

TEST(BlitTest, ARowBlendsByItsAlphaOverTheFrame) {
  std::mt19937 rng(3);
  // Every length, so that the four-at-a-time part and the rest both run.
  for (int n = 1; n <= 19; ++n) {
    std::vector<uint32_t> src = RandomPixels(size_t(n), rng), dst = RandomPixels(size_t(n), rng);
    src[0] = 0x00123456u;             // clear: the frame stays
    if (n > 1) src[1] = 0xff654321u;  // opaque: the source
    std::vector<uint32_t> out = dst;
    blit::BlendRow(out.data(), src.data(), n);
    EXPECT_EQ(out[0], dst[0]);
    if (n > 1) {
      EXPECT_EQ(out[1], 0xff654321u);
    }
    for (int i = 2; i < n; ++i) {
      uint32_t a = src[size_t(i)] >> 24;
      if (a == 0 || a == 255) continue;
      for (int shift : {0, 8, 16, 24}) {
        uint32_t s = shift == 24 ? 255 : (src[size_t(i)] >> shift) & 0xff;
        uint32_t d = (dst[size_t(i)] >> shift) & 0xff;
        EXPECT_EQ((out[size_t(i)] >> shift) & 0xff, ((s * a) >> 8) + ((d * (255 - a)) >> 8))
            << n << " " << i << " " << shift;
      }
    }
  }
}

TEST(BlitTest, AStandInStretchesTheNearestPixels) {
  // A 2 x 2 image over 4 x 4 pixels, mirrored across, inside a clip that cuts a column.
  const uint32_t image[4] = {0xff000001u, 0xff000002u, 0xff000003u, 0xff000004u};
  std::vector<uint32_t> frame(6 * 6, 0xff0000ffu), row(8);
  blit::Frame f{frame.data(), 6, 0, 0, 5, 6};
  blit::StretchNearest(f, 1, 1, 4, 4, image, 2, 0, 0, 2, 2, {}, false, true, false, row.data());
  const uint32_t want[6][6] = {
      {0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
      {0xff, 2, 2, 1, 1, 0xff},
      {0xff, 2, 2, 1, 1, 0xff},
      {0xff, 4, 4, 3, 3, 0xff},
      {0xff, 4, 4, 3, 3, 0xff},
      {0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
  };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(frame[size_t(y) * 6 + x] & 0xffffff, want[y][x]) << x << "," << y;
}
