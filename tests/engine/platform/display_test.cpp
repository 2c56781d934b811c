// The game reaches full screen and resolutions through Display, which the window fills in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/platform.h"
#include "engine/platform/services.h"
#include "engine/world_fixture.h"
#include "support/sanitizer.h"

#if ARROWDUEL_ASAN
#include <sanitizer/lsan_interface.h>
// The system's window and GL libraries keep a few allocations until exit; they are not ours.
#define IGNORE_SYSTEM_LEAKS __lsan::ScopedDisabler systemLeaks
#else
#define IGNORE_SYSTEM_LEAKS
#endif

using DisplayTest = WorldTest;

TEST_F(DisplayTest, AWindowServesTheDisplayUntilItCloses) {
  IGNORE_SYSTEM_LEAKS;
  engine::Platform::Close();
  // A real window without a display server: SDL's off-screen video driver.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::PlatformConfig config;
  config.vsync = false;
  engine::Platform* p = engine::Platform::Open(config);
  ::unsetenv("SDL_VIDEODRIVER");
  if (!p) GTEST_SKIP() << "this SDL has no off-screen video driver";

  EXPECT_EQ(engine::Display::services(), p);
  EXPECT_FALSE(engine::Display::fullScreen());
  engine::Display::fullScreen(true);
  EXPECT_TRUE(p->fullScreen());
  engine::Display::fullScreen(false);
  EXPECT_FALSE(p->fullScreen());
  EXPECT_EQ(engine::Display::currentResolution().width, p->width());

  engine::Platform::Close();
  EXPECT_EQ(engine::Display::services(), nullptr);
  EXPECT_EQ(engine::Display::currentResolution(), engine::Display::kOffScreen);
}

TEST_F(DisplayTest, HeadlessRunsKeepTheOffScreenFrame) {
  engine::Platform::Close();
  engine::PlatformConfig config;
  config.headless = true;
  ASSERT_NE(engine::Platform::Open(config), nullptr);
  EXPECT_EQ(engine::Display::services(), nullptr);
  EXPECT_FALSE(engine::Display::fullScreen());
  engine::Platform::Close();
}
