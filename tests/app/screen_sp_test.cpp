// The start-up resolution on the desktop: the window and the player's full-screen choice stay,
// and the monitor's mode is never switched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "screens/screen_sp.h"
#include "support/fresh_state.h"

using engine::Resolution;

namespace {
// What a window layer would put behind the display; counts the requests to change the mode.
struct FakeDisplay : engine::DisplayServices {
  bool full = false;
  int modeChanges = 0;
  bool fullScreen() const override { return full; }
  void fullScreen(bool on) override { full = on; }
  std::vector<Resolution> resolutions() const override {
    return {{2560, 1080, 60}, {2560, 1440, 144}, {1920, 1080, 60}};
  }
  Resolution currentResolution() const override { return {1280, 720, 60}; }
  bool SetResolution(int, int, bool fs) override {
    ++modeChanges;
    full = fs;
    return true;
  }
};
}  // namespace

TEST(ScreenSpPick, TheWidestModeAndOfThatWidthTheLowestTheFirstOfEquals) {
  struct Case {
    std::vector<Resolution> modes;
    std::optional<Resolution> pick;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{1280, 720, 60}}, Resolution{1280, 720, 60}},
      {{{1920, 1080, 60}, {2560, 1440, 60}, {2560, 1080, 60}}, Resolution{2560, 1080, 60}},
      {{{2560, 1440, 144}, {2560, 1440, 60}}, Resolution{2560, 1440, 144}},
      {{{800, 600, 60}, {3840, 2160, 30}, {1920, 1200, 60}}, Resolution{3840, 2160, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(Screen_sp::Pick(c.modes), c.pick);
}

class ScreenSpTest : public FreshStateTest {};

TEST_F(ScreenSpTest, OnTheDesktopTheWindowAndTheFullScreenChoiceStay) {
  FakeDisplay display;
  engine::Display::services(&display);
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full screen" : "windowed");
    display.full = full;
    world().CreateObject("Screen_sp")->AddComponent<Screen_sp>();
    Frames(1);
    EXPECT_EQ(display.full, full);
    EXPECT_EQ(display.modeChanges, 0);
  }
  engine::Display::services(nullptr);
}
