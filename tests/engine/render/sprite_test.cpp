// Sprites, the rasterizer and headless frames, checked by the pixels they draw.

#include <set>

#include "engine/platform_fixture.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"

using namespace engine;

namespace {
Sprite* SolidSprite(const char* name, Color c, int px = 64) {
  Bitmap b(px, px);
  b.Clear(c);
  return Sprites::Add(name, std::move(b), float(px));  // one world unit
}
}  // namespace

TEST(RasterTest, ShapesHaveSoftEdgesAndTheRightInside) {
  Bitmap b(40, 40);
  b.FillCircle({20, 20}, 10, Color{1, 0, 0, 1});
  EXPECT_EQ(b.At(20, 20), 0xffff0000u);  // inside: opaque red
  EXPECT_EQ(b.At(2, 2) >> 24, 0u);       // outside: clear
  // A pixel the edge crosses is partly covered.
  uint32_t edgeAlpha = b.At(29, 20) >> 24;
  EXPECT_GT(edgeAlpha, 0u);
  EXPECT_LT(edgeAlpha, 255u);

  // A concave outline (an L) keeps its notch empty.
  Bitmap l(40, 40);
  std::vector<Vec2> pts{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
  l.FillPolygon(pts, Color{0, 1, 0, 1});
  EXPECT_EQ(l.At(5, 30) >> 24, 255u);
  EXPECT_EQ(l.At(30, 30) >> 24, 0u);
  EXPECT_LT(sdf::Polygon({5, 30}, pts), 0.0f);
  EXPECT_GT(sdf::Polygon({30, 30}, pts), 0.0f);

  // Gradients run from one colour to the other.
  Bitmap g(100, 4);
  g.FillRoundRect({0, 0}, {100, 4}, 0,
                  Paint::Linear({0, 0}, Color{0, 0, 0, 1}, {100, 0}, Color{1, 1, 1, 1}));
  EXPECT_LT(g.ColorAt(5, 2).r, 0.1f);
  EXPECT_GT(g.ColorAt(95, 2).r, 0.9f);
  EXPECT_NEAR(g.ColorAt(50, 2).r, 0.5f, 0.02f);

  // An outline is a ring: its centre stays clear.
  Bitmap ring(40, 40);
  ring.StrokeCircle({20, 20}, 15, 3, Color{1, 1, 1, 1});
  EXPECT_EQ(ring.At(20, 20) >> 24, 0u);
  EXPECT_EQ(ring.At(35, 20) >> 24, 255u);
}

namespace {
// Scaling done the plain way, one pass across into a buffer of every source row, then one down:
// what the images made at drawn size must equal, pixel for pixel.
Bitmap PlainScaled(const Bitmap& src, Bitmap::Rect from, Bitmap::Rect to, int w, int h, bool flipX,
                   bool flipY) {
  Bitmap out(w, h);
  from.w = std::min(from.w, src.width() - from.x);
  from.h = std::min(from.h, src.height() - from.y);
  // Each output pixel's source pixels and weights: a tent a pixel wide (bilinear) when growing,
  // an output pixel wide when shrinking.
  auto taps = [](int sn, int n, bool mirror) {
    auto all = std::vector<std::vector<std::pair<int, float>>>(size_t(n));
    float scale = float(sn) / float(n), radius = std::max(1.0f, scale);
    for (int i = 0; i < n; ++i) {
      float centre = (float(mirror ? n - 1 - i : i) + 0.5f) * scale - 0.5f;
      auto& list = all[size_t(i)];
      float sum = 0;
      for (int j = int(std::floor(centre - radius)) + 1; j <= int(std::ceil(centre + radius)) - 1;
           ++j) {
        float wt = 1.0f - std::fabs(float(j) - centre) / radius;
        if (wt <= 0) continue;
        list.push_back({std::clamp(j, 0, sn - 1), wt});
        sum += wt;
      }
      if (sum <= 0) list.push_back({std::clamp(int(std::lround(centre)), 0, sn - 1), sum = 1});
      for (auto& t : list) t.second /= sum;
    }
    return all;
  };
  auto xt = taps(from.w, to.w, flipX), yt = taps(from.h, to.h, flipY);
  std::vector<float> rows(size_t(to.w) * size_t(from.h) * 4);
  for (int y = 0; y < from.h; ++y)
    for (int x = 0; x < to.w; ++x) {
      float c[4] = {0, 0, 0, 0};
      for (auto [i, wt] : xt[size_t(x)]) {
        uint32_t p = src.At(from.x + i, from.y + y);
        float wa = wt * float(p >> 24);
        c[0] += wa * float((p >> 16) & 0xff), c[1] += wa * float((p >> 8) & 0xff);
        c[2] += wa * float(p & 0xff), c[3] += wa;
      }
      std::copy(c, c + 4, &rows[(size_t(y) * to.w + x) * 4]);
    }
  for (int y = 0; y < to.h; ++y)
    for (int x = 0; x < to.w; ++x) {
      int dx = to.x + x, dy = to.y + y;
      if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
      float c[4] = {0, 0, 0, 0};
      for (auto [i, wt] : yt[size_t(y)])
        for (int k = 0; k < 4; ++k) c[k] += wt * rows[(size_t(i) * to.w + x) * 4 + k];
      uint32_t px = 0;
      if (c[3] > 0.5f) {
        auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
        px =
            byte(c[3]) << 24 | byte(c[0] / c[3]) << 16 | byte(c[1] / c[3]) << 8 | byte(c[2] / c[3]);
      }
      out.Set(dx, dy, px);
    }
  return out;
}
}  // namespace

TEST(RasterTest, ScaledCopiesAreThePlainTwoPassScalingPixelForPixel) {
  // A picture with soft edges, see-through parts and gradients.
  Bitmap src(61, 37);
  src.FillRoundRect({3, 2}, {58, 35}, 9,
                    Paint::Linear({0, 0}, Color{1, 0.2f, 0, 1}, {61, 37}, Color{0, 0.4f, 1, 0.6f}));
  src.FillCircle({20, 18}, 11, Color{1, 1, 1, 0.8f});
  src.StrokeCircle({44, 14}, 8, 3, Color{0, 0, 0, 1});
  struct Case {
    const char* what;
    Bitmap::Rect from, to;
    int w, h;
    bool flipX, flipY;
  };
  const Case cases[] = {
      {"grown", {0, 0, 61, 37}, {0, 0, 150, 91}, 150, 91, false, false},
      {"grown a lot, mirrored both ways", {0, 0, 61, 37}, {0, 0, 500, 300}, 500, 300, true, true},
      {"shrunk", {0, 0, 61, 37}, {0, 0, 23, 14}, 23, 14, false, false},
      {"shrunk far, mirrored", {0, 0, 61, 37}, {0, 0, 3, 2}, 3, 2, true, false},
      {"grown one way, shrunk the other", {0, 0, 61, 37}, {0, 0, 200, 9}, 200, 9, false, true},
      {"a part, placed inside", {10, 5, 30, 20}, {7, 4, 70, 33}, 90, 50, false, false},
      {"a part running off the image", {40, 20, 40, 40}, {0, 0, 40, 40}, 40, 40, false, false},
      {"placed partly outside", {0, 0, 61, 37}, {-20, -10, 120, 80}, 90, 60, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap got(c.w, c.h);
    got.CopyScaled(src, c.from, c.to, c.flipX, c.flipY);
    Bitmap want = PlainScaled(src, c.from, c.to, c.w, c.h, c.flipX, c.flipY);
    int differ = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) differ += got.At(x, y) != want.At(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(got.At(c.w / 2, c.h / 2) >> 24, 0u);  // something was drawn
  }
}

class RenderTest : public PlatformTest {};

TEST_F(RenderTest, SpritesDrawWithTheirWorldTransformColourAndOrder) {
  MakeCamera(Color{0, 0, 0, 1});
  Sprite* red = SolidSprite("test/red", Color{1, 0, 0, 1});
  Sprite* blue = SolidSprite("test/blue", Color{0, 0, 1, 1});

  // 720 px over 14 units: 51.4 px a unit; the screen centre is world (0, 0).
  GameObject* a = world().CreateObject("A");
  a->AddComponent<SpriteRenderer>(red)->sortingOrder(2);
  GameObject* b = world().CreateObject("B");
  b->AddComponent<SpriteRenderer>(blue)->sortingOrder(1);  // made later but drawn under
  Frames(1);
  Bitmap f = Capture();
  EXPECT_EQ(Rgb(f, 640, 360), 0xff0000u);
  EXPECT_EQ(Rgb(f, 100, 100), 0x000000u);

  // Scale and rotation come from the parent: a 45-degree turn makes a diamond whose tip
  // reaches 0.707 units * 2 (scale) to the right.
  b->SetActive(false);
  GameObject* parent = world().CreateObject("Parent");
  parent->transform().localRotation(45);
  parent->transform().localScale({2, 2});
  a->transform().SetParent(&parent->transform(), false);
  Frames(1);
  f = Capture();
  float ppu = Camera::main()->pixelsPerUnit();
  EXPECT_EQ(Rgb(f, int(640 + 1.3f * ppu), 360), 0xff0000u);
  EXPECT_EQ(Rgb(f, int(640 + 1.3f * ppu), int(360 - 1.3f * ppu)), 0x000000u);  // corner cut away

  // Alpha blends over the background.
  parent->transform().localRotation(0);
  a->GetComponent<SpriteRenderer>()->color(Color{1, 1, 1, 0.5f});
  Frames(1);
  f = Capture();
  uint32_t half = Rgb(f, 640, 360);
  EXPECT_NEAR(int(half >> 16), 128, 3);
}

TEST_F(RenderTest, FlipMirrorsTheImage) {
  MakeCamera();
  Bitmap two(64, 64);
  two.FillRoundRect({0, 0}, {32, 64}, 0, Color{1, 0, 0, 1});
  two.FillRoundRect({32, 0}, {64, 64}, 0, Color{0, 0, 1, 1});
  Sprite* s = Sprites::Add("test/halves", std::move(two), 64.0f);
  auto* r = world().CreateObject("S")->AddComponent<SpriteRenderer>(s);
  r->transform().localScale({4, 4});
  Frames(1);
  Bitmap f = Capture();
  EXPECT_EQ(Rgb(f, 640 - 50, 360), 0xff0000u);
  EXPECT_EQ(Rgb(f, 640 + 50, 360), 0x0000ffu);
  r->flipX(true);
  Frames(1);
  f = Capture();
  EXPECT_EQ(Rgb(f, 640 - 50, 360), 0x0000ffu);
  EXPECT_EQ(Rgb(f, 640 + 50, 360), 0xff0000u);
  // Turned a little, the flip still holds (the turned path draws it).
  r->transform().localRotation(10);
  Frames(1);
  f = Capture();
  EXPECT_EQ(Rgb(f, 640 - 50, 360), 0x0000ffu);
  EXPECT_EQ(Rgb(f, 640 + 50, 360), 0xff0000u);
}

TEST_F(RenderTest, TexturesAreMadeOnceNotPerFrame) {
  MakeCamera();
  Sprite* s = SolidSprite("test/once", Color{0, 1, 0, 1});
  for (int i = 0; i < 5; ++i) world().CreateObject("S")->AddComponent<SpriteRenderer>(s);
  Frames(1);
  long after = Sprites::uploads();
  Frames(30);
  EXPECT_EQ(Sprites::uploads(), after);
}

TEST_F(RenderTest, HeadlessScreenshotIsAPngOfTheScene) {
  MakeCamera(Color::Rgb(0x336699));
  world().CreateObject("Ball")->AddComponent<SpriteRenderer>(Sprites::Find("circle"));
  Frames(3);
  auto file = dir_ / "shot.png";
  ASSERT_TRUE(SaveScreenshot(file));
  std::optional<Bitmap> img = LoadPng(file);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 1280);
  EXPECT_EQ(img->height(), 720);
  std::set<uint32_t> colours;
  for (int y = 0; y < img->height(); y += 7)
    for (int x = 0; x < img->width(); x += 7) colours.insert(img->At(x, y) & 0xffffff);
  EXPECT_TRUE(colours.count(0x336699));
  EXPECT_TRUE(colours.count(0xffffff));
  EXPECT_GT(colours.size(), 2u);  // soft edges between them

  // A file that cannot be written is an error, not a crash.
  EXPECT_FALSE(SaveScreenshot(dir_ / "no-such-folder" / "x.png"));
}

TEST_F(RenderTest, TrailsFollowAndFadeAndWorldTextIsDrawnInPlace) {
  MakeCamera();
  GameObject* mover = world().CreateObject("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->time(0.25f);
  trail->startWidth(0.4f);
  trail->startColor(Color{0, 1, 0, 1});
  trail->endColor(Color{0, 1, 0, 1});
  mover->transform().position({-6, 0});
  for (int i = 0; i < 20; ++i) {
    mover->transform().Translate({0.3f, 0});
    Frames(1);
  }
  EXPECT_GT(trail->positionCount(), 10u);
  Camera* cam = Camera::main();
  Bitmap f = Capture();
  Vec2 behind = cam->WorldToScreenPoint(mover->transform().position() - Vec2{1.0f, 0});
  EXPECT_EQ(Rgb(f, int(behind.x), int(behind.y)), 0x00ff00u);
  Vec2 start = cam->WorldToScreenPoint({-5.7f, 0});
  EXPECT_EQ(Rgb(f, int(start.x), int(start.y)), 0x000000u);  // older than its time: gone
  // Standing still, the trail shrinks away.
  Frames(40);
  EXPECT_LE(trail->positionCount(), 1u);

  GameObject* sign = world().CreateObject("Sign");
  sign->transform().position({5, 3});
  auto* text = sign->AddComponent<TextMesh>();
  text->text("木靶 Target");
  text->characterSize(1.0f);
  text->color(Color{1, 1, 0, 1});
  f = Capture();
  Vec2 at = cam->WorldToScreenPoint({5, 3});
  int yellow = 0;
  for (int y = int(at.y) - 30; y < int(at.y) + 30; ++y)
    for (int x = int(at.x) - 150; x < int(at.x) + 150; ++x) yellow += Rgb(f, x, y) == 0xffff00u;
  EXPECT_GT(yellow, 300);
  EXPECT_EQ(Count(f, 0xffff00u), yellow);  // nowhere else
}

// A sprite painted by code waits, where sprites may (headless runs), until it is first
// drawn: its size is there at once, it is painted once, and the frame is the frame of a
// sprite painted at once.
TEST_F(RenderTest, ASpriteThatWaitsIsPaintedWhenFirstDrawnAndDrawsTheSame) {
  MakeCamera(Color{0, 0, 0, 1});
  int paintings = 0;
  auto paint = [&paintings](Bitmap& b) {
    ++paintings;
    b.FillCircle({32, 32}, 30, Color{1, 0.5f, 0, 1});
    b.FillRoundRect({8, 28}, {56, 36}, 2, Color{0, 0, 1, 1});
  };
  Sprite* atOnce = Sprites::AddPainted("test/at_once", 64, 64, 32.0f, {0.5f, 0.5f}, paint);
  EXPECT_FALSE(atOnce->waiting());
  EXPECT_EQ(paintings, 1);
  Sprites::paintWhenDrawn(true);
  Sprite* waits = Sprites::AddPainted("test/waits", 64, 64, 32.0f, {0.5f, 0.5f}, paint);
  Sprites::paintWhenDrawn(false);
  EXPECT_TRUE(waits->waiting());
  EXPECT_EQ(paintings, 1);
  EXPECT_EQ(waits->width(), 64);
  EXPECT_FLOAT_EQ(waits->size().y, 2.0f);

  GameObject* obj = world().CreateObject("Picture");
  auto* renderer = obj->AddComponent<SpriteRenderer>(atOnce);
  Frames(1);
  Bitmap expected = Capture();
  renderer->sprite(waits);
  Frames(3);  // headless frames draw nothing
  EXPECT_TRUE(waits->waiting());
  Bitmap got = Capture();
  EXPECT_EQ(paintings, 2);
  EXPECT_FALSE(waits->waiting());
  Capture();
  EXPECT_EQ(paintings, 2) << "painted once";
  ASSERT_EQ(got.width(), expected.width());
  EXPECT_TRUE(
      std::equal(got.data(), got.data() + size_t(got.width()) * got.height(), expected.data()));
}

TEST_F(RenderTest, ASpriteReplacedUnderItsNameStaysValidForRenderersThatHoldIt) {
  engine::Bitmap first(8, 8);
  first.Clear(engine::Color{1, 0, 0, 1});
  engine::Sprite* old = engine::Sprites::Add("test/replaced", std::move(first));
  auto* obj = world().CreateObject("holder");
  auto* r = obj->AddComponent<engine::SpriteRenderer>(old);
  engine::Bitmap second(4, 4);
  second.Clear(engine::Color{0, 0, 1, 1});
  engine::Sprite* now = engine::Sprites::Add("test/replaced", std::move(second));
  EXPECT_EQ(engine::Sprites::Find("test/replaced"), now);
  // The renderer's sprite is the old picture, still whole: drawing it reads freed memory
  // otherwise (the sanitizer build says so).
  EXPECT_EQ(r->sprite()->bitmap().width(), 8);
  EXPECT_EQ(r->sprite()->name(), "test/replaced");
  Frames(2);
  engine::CaptureFrame();
}
