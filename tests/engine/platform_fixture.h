/*
 * Gives tests an open platform of 1280 x 720 pixels and helpers to make a camera, tap and read the
 * picture back. A test places objects, steps the world with Frames, then calls Capture and checks
 * single pixels or counts a colour. The base fixture sets up first, since the helpers work on its
 * world.
 */
#pragma once
// A headless platform (off-screen surface, software renderer) over a clean world.
#include <SDL2/SDL.h>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "world_fixture.h"

class PlatformTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::PlatformConfig config;
    config.headless = true;
    platform_ = engine::Platform::Open(config);
    // A fatal check: if the platform fails to open, SetUp ends before Resize uses the null
    // pointer, and the test body is skipped.
    ASSERT_NE(platform_, nullptr);
    platform_->Resize(1280, 720);
  }
  engine::Camera* MakeCamera(engine::Color bg = engine::Color{0, 0, 0, 1}) {
    auto* cam = world().CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->backgroundColor(bg);
    return cam;
  }
  engine::Bitmap Capture() {
    auto frame = engine::CaptureFrame();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : engine::Bitmap();
  }
  // Pixel as 0xRRGGBB.
  static uint32_t Rgb(const engine::Bitmap& b, int x, int y) { return b.At(x, y) & 0xffffff; }
  static int Count(const engine::Bitmap& b, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) n += Rgb(b, x, y) == rgb;
    return n;
  }
  // A press at one frame and the release at the next, as a player's tap.
  void Tap(engine::Vec2 at) {
    engine::Input::PushPointerMove(at);
    engine::Input::PushPointerDown(at);
    Frames(1);
    engine::Input::PushPointerUp(at);
    Frames(1);
  }
  engine::Platform* platform_ = nullptr;
};
