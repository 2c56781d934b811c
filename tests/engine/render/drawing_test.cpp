// How frames are drawn: headless frames draw nothing until a capture asks for one; the software
// renderer draws from images made at the drawn size and from a composed still background, and
// the picture stays what the scene shows.
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform_fixture.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {
// A sprite of two halves, red on the left and blue on the right, one world unit wide.
Sprite* HalvesSprite(const char* name, int px = 16) {
  Bitmap b(px, px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) b.Set(x, y, x < px / 2 ? 0xffff0000u : 0xff0000ffu);
  return Sprites::Add(name, std::move(b), float(px));
}

Sprite* SolidSprite(const char* name, Color c, int px = 8) {
  Bitmap b(px, px);
  b.Clear(c);
  return Sprites::Add(name, std::move(b), float(px));
}
}  // namespace

class DrawingTest : public PlatformTest {
 protected:
  Graphics& g() { return platform_->graphics(); }
  // Steps and draws frames as a window does.
  Bitmap DrawnFrames(int n) {
    Bitmap last;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      last = Capture();
    }
    return last;
  }
};

TEST_F(DrawingTest, HeadlessFramesDrawNothingAndACaptureDrawsTheCurrentOne) {
  MakeCamera(Color::Rgb(0x336699));
  GameObject* obj = world().CreateObject("Ball");
  obj->AddComponent<SpriteRenderer>(Sprites::Find("circle"))->color(Color{1, 0, 0, 1});
  obj->transform().localScale({3, 3});
  long before = g().framesDrawn();
  Frames(30);
  EXPECT_EQ(g().framesDrawn(), before);
  // The capture shows where things are now, text and sprites made on the spot.
  obj->transform().position({-6, 0});
  auto* label = world().CreateObject("Label")->AddComponent<TextMesh>();
  label->text("Hits 3");
  label->transform().position({5, 3});
  Bitmap f = Capture();
  EXPECT_EQ(g().framesDrawn(), before + 1);
  Vec2 at = Camera::main()->WorldToScreenPoint({-6, 0});
  EXPECT_EQ(Rgb(f, int(at.x), int(at.y)), 0xff0000u);
  EXPECT_EQ(Rgb(f, 640, 360), 0x336699u);
  EXPECT_GT(Count(f, 0xffffff), 30);  // the label
}

TEST_F(DrawingTest, ScaledAndFlippedSpritesAreMadeOnceAtTheirSizeAndLookTheSame) {
  ASSERT_TRUE(g().software());
  MakeCamera();
  Sprite* s = HalvesSprite("test/halves");
  auto* r = world().CreateObject("S")->AddComponent<SpriteRenderer>(s);
  r->transform().localScale({5, 3});  // 16 x 16 drawn as about 257 x 154 pixels
  Bitmap f = DrawnFrames(3);
  EXPECT_EQ(g().images().made(), 1);
  EXPECT_EQ(Rgb(f, 640 - 60, 360), 0xff0000u);
  EXPECT_EQ(Rgb(f, 640 + 60, 360), 0x0000ffu);
  r->flipX(true);
  f = DrawnFrames(3);
  EXPECT_EQ(g().images().made(), 2);
  EXPECT_EQ(Rgb(f, 640 - 60, 360), 0x0000ffu);
  EXPECT_EQ(Rgb(f, 640 + 60, 360), 0xff0000u);
  // Moving does not make a new one; neither does a tint.
  r->transform().position({1.25f, 0.5f});
  r->color(Color{1, 1, 1, 0.5f});
  DrawnFrames(3);
  EXPECT_EQ(g().images().made(), 2);
}

TEST_F(DrawingTest, TheImageCacheKeepsToItsLimitsDroppingTheLeastRecentlyDrawn) {
  MakeCamera();
  Sprite* s = HalvesSprite("test/sizes");
  auto* r = world().CreateObject("S")->AddComponent<SpriteRenderer>(s);
  g().images().limits(3, size_t(1) << 30);
  for (int i = 1; i <= 10; ++i) {
    r->transform().localScale({float(i), float(i)});
    DrawnFrames(1);
    EXPECT_LE(g().images().size(), 3u);
  }
  EXPECT_EQ(g().images().made(), 10);
  EXPECT_EQ(g().images().dropped(), 7);
  // The newest are the ones kept: drawing the last size again makes nothing.
  DrawnFrames(1);
  EXPECT_EQ(g().images().made(), 10);
  // A limit on pixels holds too, but never drops what the frame draws.
  g().images().limits(100, 1);
  EXPECT_EQ(g().images().size(), 1u);
  Bitmap f = DrawnFrames(1);
  EXPECT_EQ(Rgb(f, 640 - 60, 360), 0xff0000u);
}

TEST_F(DrawingTest, TheStillBackgroundIsComposedOnceAndFollowsWhatChanges) {
  ASSERT_TRUE(g().software());
  MakeCamera(Color::Rgb(0x102030));
  auto make = [&](const char* name, Sprite* s, Vec2 pos, int order) {
    GameObject* obj = world().CreateObject(name);
    obj->transform().position(pos);
    obj->transform().localScale({2, 2});
    obj->AddComponent<SpriteRenderer>(s)->sortingOrder(order);
    return obj;
  };
  Sprite* green = SolidSprite("test/green", Color{0, 1, 0, 1});
  Sprite* blue = SolidSprite("test/blue", Color{0, 0, 1, 1});
  Sprite* red = SolidSprite("test/red", Color{1, 0, 0, 1});
  GameObject* hill = make("Hill", green, {-6, -3}, -10);
  make("Sign", blue, {6, -3}, 5);
  // Drawn before the sign and moving under it: the sign cannot go into the background.
  GameObject* bird = make("Bird", red, {2, -3}, 0);
  make("Post", blue, {-6, 3}, 6);
  Camera* cam = Camera::main();
  auto pixel = [&](const Bitmap& f, Vec2 world) {
    Vec2 p = cam->WorldToScreenPoint(world);
    return Rgb(f, int(p.x), int(p.y));
  };
  // The bird flies to and fro under the sign all along.
  int frame = 0;
  auto fly = [&](int frames) {
    Bitmap last;
    for (int i = 0; i < frames; ++i, ++frame) {
      bird->transform().position({5.0f + std::sin(frame * 0.2f), -3});
      last = DrawnFrames(1);
    }
    return last;
  };
  fly(60);
  EXPECT_EQ(g().backgroundsComposed(), 1);
  EXPECT_EQ(g().backgroundRenderers(), 2u);  // the hill and the post; the bird runs under the sign
  // The bird is under the sign, as the sorting orders say.
  Bitmap f = Capture();
  EXPECT_EQ(pixel(f, {6, -3}), 0x0000ffu);
  EXPECT_EQ(pixel(f, {-6, -3}), 0x00ff00u);
  EXPECT_EQ(pixel(f, {-6, 3}), 0x0000ffu);
  EXPECT_EQ(pixel(f, {0, 0}), 0x102030u);

  // Still frames compose nothing more.
  fly(30);
  EXPECT_EQ(g().backgroundsComposed(), 1);

  // Something of the background that moves shows at once where it is now.
  hill->transform().position({-2, -3});
  f = fly(1);
  EXPECT_EQ(pixel(f, {-2, -3}), 0x00ff00u);
  EXPECT_EQ(pixel(f, {-6, -3}), 0x102030u);
  fly(60);
  EXPECT_EQ(g().backgroundsComposed(), 2);
  EXPECT_EQ(g().backgroundRenderers(), 2u);

  // Once the bird settles on the sign, all four are the background.
  f = DrawnFrames(60);
  EXPECT_EQ(g().backgroundsComposed(), 3);
  EXPECT_EQ(g().backgroundRenderers(), 4u);
  EXPECT_EQ(pixel(f, {6.9f, -3}), 0x0000ffu);

  // A new size of the screen: composed again for it, once.
  platform_->Resize(1920, 1080);
  f = fly(60);
  EXPECT_EQ(g().backgroundsComposed(), 1);  // a new target has its own count
  EXPECT_EQ(f.width(), 1920);
  EXPECT_EQ(pixel(f, {-2, -3}), 0x00ff00u);
  EXPECT_EQ(pixel(f, {6, -3}), 0x0000ffu);
}

TEST_F(DrawingTest, AFrameOverTheComposedBackgroundIsThePictureDrawnWhole) {
  ASSERT_TRUE(g().software());
  MakeCamera(Color::Rgb(0x203040));
  // Soft edges, see-through tints and a scaled image lie over each other in the still part.
  auto make = [&](const char* name, const char* sprite, Vec2 pos, float scale, Color c, int order) {
    GameObject* obj = world().CreateObject(name);
    obj->transform().position(pos);
    obj->transform().localScale({scale, scale});
    auto* r = obj->AddComponent<SpriteRenderer>(Sprites::Find(sprite));
    r->color(c);
    r->sortingOrder(order);
    return obj;
  };
  HalvesSprite("test/wide");
  make("Field", "test/wide", {0, -2}, 9, Color{1, 1, 1, 1}, -5);
  make("Sun", "circle", {-3, 1}, 4, Color{1, 0.9f, 0.2f, 0.7f}, 0);
  make("Cloud", "circle", {-1.5f, 1.5f}, 3, Color{1, 1, 1, 0.5f}, 1);
  GameObject* bird = make("Bird", "circle", {8, 4}, 1, Color{0, 0, 0, 1}, 2);
  Bitmap whole = DrawnFrames(1);  // nothing has settled yet: every sprite drawn
  EXPECT_EQ(g().backgroundsComposed(), 0);
  // The bird flaps in place, so it is never still; everything else goes into the background.
  Bitmap over;
  for (int i = 0; i < 60; ++i) {
    bird->transform().localScale({i % 2 ? 1.0f : 1.01f, 1});
    over = DrawnFrames(1);
  }
  bird->transform().localScale({1, 1});
  over = DrawnFrames(1);
  EXPECT_EQ(g().backgroundsComposed(), 1);
  EXPECT_EQ(g().backgroundRenderers(), 3u);
  int differ = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) differ += whole.At(x, y) != over.At(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(DrawingTest, SlicedPanelsAreComposedOncePerSize) {
  ASSERT_TRUE(g().software());
  MakeCamera();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Image* panel =
      ui::MakeImage("Panel", &canvas->transform(), Sprites::Find("rounded"), Color{1, 1, 1, 1});
  ASSERT_EQ(panel->type(), ImageType::Sliced);
  auto* rt = panel->GetComponent<RectTransform>();
  rt->Place({0.5f, 0.5f}, {0, 0}, {600, 300});
  Bitmap f = DrawnFrames(5);
  EXPECT_EQ(g().images().made(), 1);
  // 600 x 300 canvas units are 400 x 200 pixels at 1280 x 720; the corners stay round.
  EXPECT_EQ(Rgb(f, 640, 360), 0xffffffu);
  EXPECT_EQ(Rgb(f, 640 - 190, 360), 0xffffffu);
  EXPECT_EQ(Rgb(f, 640 - 199, 360 - 99), 0x000000u);  // the very corner is clear
  panel->color(Color{1, 0, 0, 0.5f});                 // a tint is not a new image
  DrawnFrames(2);
  EXPECT_EQ(g().images().made(), 1);
  rt->sizeDelta({900, 300});
  f = DrawnFrames(2);
  EXPECT_EQ(g().images().made(), 2);
  EXPECT_EQ(Rgb(f, 640 - 290, 360), 0x800000u);
}

TEST_F(DrawingTest, AWindowsSceneOpeningMakesWhatItsFirstFramesDraw) {
  ASSERT_TRUE(g().software());
  g().drawsEveryFrame(true);  // as a window draws
  Sprite* halves = HalvesSprite("test/landscape");
  Ref<GameObject> popup;
  world().RegisterScene("Opening", [&] {
    MakeCamera(Color::Rgb(0x102030));
    for (int i = 0; i < 3; ++i) {
      GameObject* hill = world().CreateObject("Hill");
      hill->transform().position({-6.0f + 6.0f * float(i), -2});
      hill->transform().localScale({5, 3});
      hill->AddComponent<SpriteRenderer>(halves)->sortingOrder(i);
    }
    GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakeImage("Bar", &canvas->transform(), Sprites::Find("rounded"))
        ->GetComponent<RectTransform>()
        ->Place({0.5f, 0.9f}, {0, 0}, {500, 60});
    Image* panel = ui::MakeImage("Popup", &canvas->transform(), Sprites::Find("rounded"));
    panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {900, 500});
    panel->gameObject().SetActive(false);  // shown later
    popup = Ref<GameObject>(&panel->gameObject());
  });
  ASSERT_TRUE(world().LoadSceneNow("Opening"));
  // Made at the opening: the hills, the bar and the hidden popup at their drawn sizes, and the
  // still background of the hills.
  EXPECT_EQ(g().images().made(), 3);
  EXPECT_EQ(g().backgroundsComposed(), 1);
  Bitmap first = DrawnFrames(1);
  ASSERT_NE(popup.get(), nullptr);
  popup->SetActive(true);
  Bitmap shown = DrawnFrames(3);
  EXPECT_EQ(g().images().made(), 3);
  EXPECT_EQ(g().backgroundsComposed(), 1);
  Vec2 red = Camera::main()->WorldToScreenPoint({-7.5f, -2});  // the first hill's left half
  EXPECT_EQ(Rgb(first, int(red.x), int(red.y)), 0xff0000u);
  EXPECT_EQ(Rgb(shown, 640, 360), 0xffffffu);  // the popup
  // Headless, nothing is drawn at the opening.
  g().drawsEveryFrame(false);
  long drawn = g().framesDrawn();
  ASSERT_TRUE(world().LoadSceneNow("Opening"));
  EXPECT_EQ(g().framesDrawn(), drawn);
}

TEST_F(DrawingTest, AnInterfaceImageThatGrowsFrameByFrameIsNotMadeAtEachSize) {
  ASSERT_TRUE(g().software());
  MakeCamera();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Image* panel = ui::MakeImage("Panel", &canvas->transform(), Sprites::Find("rounded"));
  auto* rt = panel->GetComponent<RectTransform>();
  // A popup appearing: it grows for a few frames, then keeps its size.
  rt->Place({0.5f, 0.5f}, {0, 0}, {600, 300});
  DrawnFrames(2);
  long made = g().images().made();
  for (int i = 1; i <= 12; ++i) {
    float k = 1.0f + 0.05f * float(i);
    rt->sizeDelta({600 * k, 300 * k});
    Bitmap f = DrawnFrames(1);
    EXPECT_EQ(Rgb(f, 640, 360), 0xffffffu) << i;  // drawn all the same
  }
  EXPECT_EQ(g().images().made(), made);
  // Once it keeps its size (a big one for a few frames), it is made at it.
  DrawnFrames(4);
  EXPECT_EQ(g().images().made(), made + 1);
}

// In a window, an image bigger than a frame makes (a landscape after the window grew) is made a
// band of rows a frame, its sprite stretched in its place meanwhile, and comes out as the one
// made at once.
TEST_F(DrawingTest, AnImageBiggerThanAFrameMakesIsMadeABandAFrameInAWindow) {
  ASSERT_TRUE(g().software());
  g().drawsEveryFrame(true);
  MakeCamera(Color::Rgb(0x102030));
  auto* big = world()
                  .CreateObject("Landscape")
                  ->AddComponent<SpriteRenderer>(HalvesSprite("test/landscape-big", 64));
  big->transform().localScale({20, 11});  // 1067 x 587 pixels
  long made = g().images().made();
  Bitmap first = DrawnFrames(1);
  EXPECT_EQ(g().images().made(), made);
  EXPECT_EQ(Rgb(first, 640 - 300, 360), 0xff0000u);  // stood in for
  EXPECT_EQ(Rgb(first, 640 + 300, 360), 0x0000ffu);
  int frames = 1;
  Bitmap whole;
  while (g().images().made() == made && frames < 20) {
    whole = DrawnFrames(1);
    ++frames;
  }
  EXPECT_EQ(g().images().made(), made + 1);
  EXPECT_GE(frames, 2);
  whole = DrawnFrames(1);
  // Made at once, as a headless capture makes it.
  g().drawsEveryFrame(false);
  g().images().Clear();
  Bitmap atOnce = Capture();
  EXPECT_EQ(g().images().made(), made + 2);
  int differ = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) differ += whole.At(x, y) != atOnce.At(x, y);
  EXPECT_EQ(differ, 0);
}

// The buttons of a popup share one panel sprite at several sizes: each keeps its size, so each
// is made once at it, the plain image and the sliced panel alike, also when the popup's first
// frame has more to make than a frame makes (its full-screen shade first).
TEST_F(DrawingTest, ImagesOfOneSpriteAtSeveralSizesAreEachMadeOnce) {
  ASSERT_TRUE(g().software());
  MakeCamera();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Sprite* halves = HalvesSprite("test/icon");
  for (Sprite* sprite : {Sprites::Find("rounded"), halves}) {
    SCOPED_TRACE(sprite->name());
    std::vector<Image*> images;
    Image* shade =
        ui::MakeImage("Shade", &canvas->transform(), SolidSprite("test/shade", {0, 0, 0, 0.5f}));
    shade->GetComponent<RectTransform>()->Stretch();
    images.push_back(shade);
    for (int i = 0; i < 3; ++i) {
      Image* image = ui::MakeImage("Button", &canvas->transform(), sprite);
      image->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-500.0f + 500.0f * float(i), 0},
                                                  {300.0f + 60.0f * float(i), 150});
      images.push_back(image);
    }
    long made = g().images().made();
    Bitmap f = DrawnFrames(5);
    EXPECT_EQ(g().images().made(), made + 4);
    DrawnFrames(5);
    EXPECT_EQ(g().images().made(), made + 4);
    EXPECT_NE(Rgb(f, 640, 360), 0x000000u);
    for (Image* image : images) world().Destroy(&image->gameObject());
  }
}

TEST_F(DrawingTest, TurnedSpritesShowTheirImageTurnedFlippedAndTinted) {
  ASSERT_TRUE(g().software());
  Camera* cam = MakeCamera(Color::Rgb(0x000000));
  Sprite* s = HalvesSprite("test/turned", 32);
  auto* r = world().CreateObject("S")->AddComponent<SpriteRenderer>(s);
  r->transform().localScale({4, 2});  // 4 x 2 units: the red half is the left one
  struct Case {
    float degrees;
    bool flipX;
    Color tint;
    uint32_t first, second;  // along the turned long axis: before and after the middle
  };
  const Case cases[] = {
      {90, false, {1, 1, 1, 1}, 0xff0000u, 0x0000ffu},
      {30, false, {1, 1, 1, 1}, 0xff0000u, 0x0000ffu},
      {-135, false, {1, 1, 1, 1}, 0xff0000u, 0x0000ffu},
      {30, true, {1, 1, 1, 1}, 0x0000ffu, 0xff0000u},
      {1, false, {1, 1, 1, 0.5f}, 0x800000u, 0x000080u},
      {200, false, {0, 1, 1, 1}, 0x000000u, 0x0000ffu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    r->transform().localRotation(c.degrees);
    r->flipX(c.flipX);
    r->color(c.tint);
    Bitmap f = DrawnFrames(2);
    float a = c.degrees * kDeg2Rad;
    Vec2 axis{std::cos(a), std::sin(a)}, across{-axis.y, axis.x};
    auto at = [&](Vec2 world) {
      Vec2 p = cam->WorldToScreenPoint(world);
      return Rgb(f, int(p.x), int(p.y));
    };
    EXPECT_EQ(at(axis * -1.0f), c.first);
    EXPECT_EQ(at(axis * -1.0f + across * 0.8f), c.first);
    EXPECT_EQ(at(axis * 1.0f), c.second);
    EXPECT_EQ(at(axis * 1.9f - across * 0.8f), c.second);
    // Just past its ends and sides the sprite is gone.
    EXPECT_EQ(at(axis * 2.2f), 0u);
    EXPECT_EQ(at(across * 1.2f), 0u);
    EXPECT_EQ(at(axis * -2.2f), 0u);
  }
  // Drawn at under half its image's size (a fighter's parts in a small window), it is turned
  // from its image made once at the size it is drawn at, whichever way it turns.
  Sprite* big = HalvesSprite("test/turned-small", 128);
  r->sprite(big);
  r->color(Color{1, 1, 1, 1});
  r->flipX(false);
  r->transform().localScale({2, 1});  // 107 x 53 pixels of a 128 x 128 image
  long made = g().images().made();
  for (float degrees : {10.0f, 35.0f, 80.0f, 145.0f}) {
    SCOPED_TRACE(degrees);
    r->transform().localRotation(degrees);
    Bitmap f = DrawnFrames(1);
    float a = degrees * kDeg2Rad;
    Vec2 axis{std::cos(a), std::sin(a)}, across{-axis.y, axis.x};
    auto at = [&](Vec2 world) {
      Vec2 p = cam->WorldToScreenPoint(world);
      return Rgb(f, int(p.x), int(p.y));
    };
    EXPECT_EQ(at(axis * -0.5f + across * 0.3f), 0xff0000u);
    EXPECT_EQ(at(axis * 0.5f - across * 0.3f), 0x0000ffu);
    EXPECT_EQ(at(axis * 1.1f), 0u);
    EXPECT_EQ(at(across * 0.6f), 0u);
  }
  EXPECT_EQ(g().images().made(), made + 1);
  r->sprite(s);
  r->transform().localScale({4, 2});
  // Half off the screen it still draws what shows.
  r->transform().position({-12, 0});
  r->transform().localRotation(45);
  r->color(Color{1, 1, 1, 1});
  r->flipX(false);
  Bitmap f = DrawnFrames(2);
  Vec2 p = cam->WorldToScreenPoint(Vec2{-12, 0} + Vec2{0.7071f, 0.7071f});
  EXPECT_EQ(Rgb(f, int(p.x), int(p.y)), 0x0000ffu);
}

// In a window, a popup that grows into place (its own scale moving from frame to frame) is drawn
// once as it rests and that picture is shown scaled and faded as one: nothing of it is made at
// the sizes it passes, a part over another lets the background show through as much as the
// rest does, and at rest it is drawn as before, to the byte. A part only SDL can draw (a radial
// fill) keeps it from being a picture: drawn plainly, as it was.
TEST_F(DrawingTest, AGrowingPopupIsShownAsOnePictureOfItAtRest) {
  ASSERT_TRUE(g().software());
  g().drawsEveryFrame(true);
  MakeCamera(Color::Rgb(0x000000));
  Sprite* red = SolidSprite("test/popup-red", Color{1, 0, 0, 1});
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Image* panel = ui::MakeImage("Panel", &canvas->transform(), Sprites::Find("rounded"));
  auto* rt = panel->GetComponent<RectTransform>();
  rt->Place({0.5f, 0.5f}, {0, 0}, {900, 500});
  Image* badge = ui::MakeImage("Badge", &panel->transform(), red);
  badge->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
  Text* label = ui::MakeText("Label", &panel->transform(), "Shop", 60);
  label->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 170}, {400, 100});
  label->color(Color{0, 0, 1, 1});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Bitmap rest = DrawnFrames(3);
  ASSERT_EQ(Rgb(rest, 640, 360), 0xff0000u);  // the badge, 133 pixels square at 1280 x 720
  ASSERT_EQ(Rgb(rest, 640 - 200, 360), 0xffffffu);

  for (bool radial : {false, true}) {
    SCOPED_TRACE(radial ? "with a radial fill" : "plain");
    Image* ring = nullptr;
    if (radial) {
      ring = ui::MakeImage("Ring", &panel->transform(), red);
      ring->GetComponent<RectTransform>()->Place({0, 0}, {60, 60}, {80, 80});
      ring->type(ImageType::Filled);
      ring->fillMethod(FillMethod::Radial360);
      ring->fillAmount(0.5f);
    }
    panel->gameObject().SetActive(false);
    DrawnFrames(1);
    long made = g().images().made(), renders = label->image().renders();
    panel->gameObject().SetActive(true);
    // Grows from 0.7 past full size and back, fading in at half the way.
    const float scales[] = {0.7f, 0.8f, 0.9f, 1.0f, 1.05f, 1.02f};
    for (float k : scales) {
      rt->transform().localScale({k, k});
      group->alpha(0.5f);
      Bitmap f = DrawnFrames(1);
      // As one: half of the badge over black, as half of the panel is. Drawn plainly, the
      // badge's half lies over the panel's half.
      EXPECT_EQ(Rgb(f, 640, 360), radial ? 0xbf3f3fu : 0x800000u) << k;
      int half = int(0.5f * 600 * k);  // the panel's half width in pixels
      EXPECT_EQ(Rgb(f, 640 - half + 12, 360), 0x808080u) << k;
      EXPECT_EQ(Rgb(f, 640 - half - 12, 360), 0x000000u) << k;
    }
    if (!radial) {
      EXPECT_EQ(g().images().made(), made);
    }
    EXPECT_EQ(label->image().renders(), renders);
    rt->transform().localScale({1, 1});
    group->alpha(1.0f);
    Bitmap settled = DrawnFrames(4);
    if (radial) {
      EXPECT_GT(Count(settled, 0xff0000u), Count(rest, 0xff0000u));  // the ring drawn
      ring->gameObject().SetActive(false);
      settled = DrawnFrames(1);
    }
    int differ = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) differ += settled.At(x, y) != rest.At(x, y);
    EXPECT_EQ(differ, 0);
  }
  g().drawsEveryFrame(false);
}

// A popup full of texts never laid out (its list built as it opens) lays out a few in its first
// frame and the rest in the frames after, its picture drawn again until it has them all; a copy
// of a text already laid out (a closing popup's picture, a label repeated) takes its pixels.
TEST_F(DrawingTest, APopupOfNewTextsLaysThemOutOverItsFirstFrames) {
  ASSERT_TRUE(g().software());
  g().drawsEveryFrame(true);
  MakeCamera(Color::Rgb(0x000000));
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Image* panel = ui::MakeImage("Panel", &canvas->transform(), Sprites::Find("rounded"));
  auto* rt = panel->GetComponent<RectTransform>();
  rt->Place({0.5f, 0.5f}, {0, 0}, {1400, 900});
  std::vector<Text*> labels;
  for (int i = 0; i < 20; ++i) {
    Text* t = ui::MakeText("Row", &panel->transform(), "Row " + std::to_string(i), 40);
    t->GetComponent<RectTransform>()->Place(
        {0.5f, 0.5f}, {float(i % 2) * 400 - 200, float(i / 2) * 80 - 380}, {300, 60});
    t->color(Color{0, 0, 0, 1});
    labels.push_back(t);
  }
  auto laidOut = [&] {
    int n = 0;
    for (Text* t : labels) n += t->image().renders() > 0;
    return n;
  };
  rt->transform().localScale({0.7f, 0.7f});
  DrawnFrames(1);
  int first = laidOut();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 10);
  for (float k : {0.8f, 0.9f, 1.0f, 1.05f}) {
    rt->transform().localScale({k, k});
    DrawnFrames(1);
  }
  EXPECT_EQ(laidOut(), 20);
  rt->transform().localScale({1, 1});
  Bitmap settled = DrawnFrames(4);
  // Drawn at once, as a headless capture draws it: the same.
  g().drawsEveryFrame(false);
  Bitmap atOnce = Capture();
  int differ = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) differ += settled.At(x, y) != atOnce.At(x, y);
  EXPECT_EQ(differ, 0);
  // A twin of a row takes its pixels rather than laying it out again.
  Text* twin = ui::MakeText("Twin", &canvas->transform(), "Row 3", 40);
  twin->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-200, -140}, {300, 60});
  Capture();
  EXPECT_EQ(twin->image().renders(), 0);
  EXPECT_EQ(twin->image().copies(), 1);
  EXPECT_EQ(twin->image().width(), labels[3]->image().width());
}
