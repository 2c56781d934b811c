// Screen-to-world conversion stays right at any window size, bars included.
#include "engine/platform_fixture.h"

using namespace engine;

class CameraTest : public PlatformTest {};

TEST_F(CameraTest, ScreenToWorldAtTwoWindowSizes) {
  Camera* cam = MakeCamera();
  cam->transform().position({1, -2});  // the camera need not sit at the origin

  struct Case {
    int w, h;
    ScreenRect viewport;
  };
  // 16:9 fills the window; a square window gets bars above and below.
  for (Case c : {Case{1280, 720, {0, 0, 1280, 720}}, Case{1000, 1000, {0, 218, 1000, 563}}}) {
    SCOPED_TRACE(c.w);
    platform_->Resize(c.w, c.h);
    EXPECT_EQ(Screen::width(), c.w);
    ScreenRect vp = Screen::viewport();
    EXPECT_NEAR(vp.y, c.viewport.y, 1.0f);
    EXPECT_NEAR(vp.h, c.viewport.h, 1.0f);

    // The middle of the game area is the camera's position; its top-left corner is
    // 7 units up and 7 * 16 / 9 to the left.
    Vec2 mid = cam->ScreenToWorldPoint({vp.x + vp.w / 2, vp.y + vp.h / 2});
    EXPECT_NEAR(mid.x, 1.0f, 1e-3f);
    EXPECT_NEAR(mid.y, -2.0f, 1e-3f);
    Vec2 corner = cam->ScreenToWorldPoint({vp.x, vp.y});
    EXPECT_NEAR(corner.x, 1.0f - 7.0f * vp.w / vp.h, 1e-2f);
    EXPECT_NEAR(corner.y, -2.0f + 7.0f, 1e-2f);

    for (Vec2 p : {Vec2{-6.57f, -3.66f}, Vec2{10, 5}, Vec2{0, 0}}) {
      Vec2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ASpriteIsDrawnWhereTheCameraSaysItIs) {
  Camera* cam = MakeCamera();
  Bitmap b(16, 16);
  b.Clear(Color{1, 1, 0, 1});
  Sprite* s = Sprites::Add("test/yellow", std::move(b), 32.0f);
  GameObject* obj = world().CreateObject("Mark");
  obj->AddComponent<SpriteRenderer>(s);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{900, 1200}}) {
    platform_->Resize(w, h);
    obj->transform().position({-8, 3});
    Frames(1);
    Bitmap f = Capture();
    Vec2 at = cam->WorldToScreenPoint({-8, 3});
    EXPECT_EQ(Rgb(f, int(at.x), int(at.y)), 0xffff00u) << w << "x" << h;
    // The bars stay black.
    if (Screen::viewport().y > 2) {
      EXPECT_EQ(Rgb(f, w / 2, 1), 0u);
    }
  }
}
