#pragma once
// The ad layer on a headless screen of a chosen size, driven by real pointer input.
#include "ads_fixture.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"

class AdsScreenTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::PlatformConfig config;
    config.headless = true;
    platform_ = engine::Platform::Open(config);
    ASSERT_NE(platform_, nullptr);
    Screen(1280, 720);
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    if (platform_) platform_->Resize(1280, 720);
    AdsTest::TearDown();
  }
  void Screen(int width, int height) { platform_->Resize(width, height); }
  // Draws the interface now, whether or not this frame would be drawn.
  void Draw() { engine::ui::DrawCanvases(platform_->graphics()); }
  // A player's tap on a screen point: press in one frame, release in the next.
  void Tap(engine::Vec2 at) {
    engine::Input::PushPointerMove(at);
    engine::Input::PushPointerDown(at);
    Frames(1);
    engine::Input::PushPointerUp(at);
    Frames(1);
  }
  engine::Platform* platform_ = nullptr;
};
