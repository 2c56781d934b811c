// Input as the game sees it: one change per button a frame, keys, gamepad, timed scripts.
#include "engine/platform_fixture.h"

using namespace engine;

// Feeds pointer, key and gamepad events to Input, runs frames one at a time and checks what the
// polling calls then report. Pushed events wait in a queue until a frame takes them, so a check
// mostly describes the frame run just before it, and moving a Frames(1) changes what the check
// means. Timed scripts take a longer path: ParseInputScript turns text into events sorted by
// frame, and the platform plays them when its own frame count reaches them.
class InputTest : public PlatformTest {};

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenInTwo) {
  Input::PushPointerDown({100, 200});
  // Both events are queued before a frame runs. The release has to wait for the second frame, or a
  // quick tap would never show as held to code that polls once a frame.
  Input::PushPointerUp({110, 205});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 200}));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{110, 205}));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  // Other buttons are separate. A burst of moves after a press comes a frame later, so the
  // press frame sees where the press was; then the latest position counts.
  Input::PushPointerDown({1, 1}, 1);
  Input::PushPointerMove({5, 6});
  // Both moves land in the same later frame, so {5, 6} is passed over and only {7, 8} is reported.
  Input::PushPointerMove({7, 8});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{1, 1}));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), (Vec2{7, 8}));
  EXPECT_FALSE(Input::GetMouseButton(7));  // no such button: never pressed
  Input::PushPointerDown({1, 1}, 9);       // ignored
  // No frame has run since the push for button 9, so an empty queue shows it was refused on entry,
  // not dropped later by a frame.
  EXPECT_EQ(Input::queued(), 0u);
}

TEST_F(InputTest, KeysAndGamepadButtons) {
  Input::PushKey(KeyCode::Escape, true);
  Input::PushKey(KeyCode::Escape, true);  // a repeat is no new press
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
  Frames(1);
  // Also covers the repeat: had the second push counted as a change, it would show here as a new
  // press.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::PushKey(KeyCode::Escape, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  EXPECT_EQ(std::string(ToString(KeyCode::Backspace)), "Backspace");
  EXPECT_EQ(KeyCodeFromName("F11"), KeyCode::F11);
  EXPECT_FALSE(KeyCodeFromName("Nope"));

  Input::gamepadConnected(true);
  Input::PushGamepadButton(GamepadButton::South, true);
  Input::PushGamepadAxis(GamepadAxis::LeftX, 2.0f);
  Frames(1);
  EXPECT_TRUE(Input::gamepadConnected());
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.0f);  // clamped
  Input::gamepadConnected(false);                              // unplugged: nothing held any more
  // No frame runs after the unplugging, so the disconnect itself must clear the held button.
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South));
}

TEST(InputScriptTest, ParsesEventsAndReportsTheLineOfAnError) {
  // Ten lines give eight events, as the comment line and the blank one yield none. The key line
  // for frame 5 stands after frame 14 on purpose, to show the sorting.
  auto ok = ParseInputScript(
      "# aim and shoot\n"
      "10 press 300 400\n"
      "12 move 350.5 380   # drag\n"
      "\n"
      "14 release 350.5 380\n"
      "5 key Escape\n"
      "20 click ResetButton\n"
      "30 quit\n"
      "40 focus out\n"
      "41 focus in\n");
  ASSERT_TRUE(ok.events) << ok.error;
  ASSERT_EQ(ok.events->size(), 8u);
  EXPECT_EQ((*ok.events)[6].kind, ScriptEvent::Kind::FocusOut);
  EXPECT_EQ((*ok.events)[7].kind, ScriptEvent::Kind::FocusIn);
  EXPECT_EQ((*ok.events)[0].frame, 5);  // in frame order
  EXPECT_EQ((*ok.events)[0].key, KeyCode::Escape);
  EXPECT_EQ((*ok.events)[2].kind, ScriptEvent::Kind::Move);
  EXPECT_EQ((*ok.events)[2].pos, (Vec2{350.5f, 380}));
  EXPECT_EQ((*ok.events)[4].name, "ResetButton");

  struct Bad {
    const char* text;
    const char* error;
  };
  for (Bad b :
       {Bad{"x press 1 2", "line 1: the frame"}, Bad{"1 press 1", "line 1: press needs"},
        Bad{"\n1 jump", "line 2: unknown event 'jump'"},
        Bad{"1 key Hyper", "line 1: unknown key 'Hyper'"}, Bad{"-3 quit", "line 1: the frame"},
        Bad{"1 move 1 nan", "line 1: move needs"}, Bad{"4", "line 1: an event is missing"},
        Bad{"1 focus away", "line 1: focus needs out or in"}, Bad{"1 focus", "line 1: focus"}}) {
    auto r = ParseInputScript(b.text);
    EXPECT_FALSE(r.events) << b.text;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(r.error.rfind(b.error, 0), 0u) << r.error;
  }
}

TEST_F(InputTest, AScriptPlaysItsEventsOnTheirFrames) {
  MakeCamera();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Button* b = ui::MakeButton("Go", &canvas->transform(), "Go");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // Script frames are absolute numbers on the platform's count, so they are offset from the
  // current index.
  long start = platform_->frameIndex();
  auto parsed = ParseInputScript(
      std::to_string(start + 2) + " key Backspace\n" + std::to_string(start + 3) + " click Go\n" +
      std::to_string(start + 4) + " click Missing\n" + std::to_string(start + 6) + " quit\n");
  ASSERT_TRUE(parsed.events);
  platform_->Script(*parsed.events);
  std::vector<bool> backspace;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    backspace.push_back(Input::GetKeyDown(KeyCode::Backspace));
  }
  // The first pass plays frame start, so the key at start + 2 shows in the third. It is true once
  // because GetKeyDown reports just the change.
  EXPECT_EQ(backspace, (std::vector<bool>{false, false, true, false, false, false}));
  // The click on Missing, a name no object here has, adds nothing and does not stop the quit that
  // follows.
  EXPECT_EQ(clicks, 1);
  // Six passes cover start to start + 5; the quit at start + 6 needs the seventh frame below.
  EXPECT_FALSE(world().quitRequested());
  Frames(1);
  EXPECT_TRUE(world().quitRequested());
  platform_->Script({});
}

// The window's focus, as a script changes it: announced once each way, however often told.
TEST_F(InputTest, TheFocusIsAnnouncedOnceEachWay) {
  std::vector<bool> heard;
  int id = Platform::FocusChanged().Connect([&](bool on) { heard.push_back(on); });
  long start = platform_->frameIndex();
  auto at = [&](int i, const char* what) { return std::to_string(start + i) + " " + what + "\n"; };
  auto parsed = ParseInputScript(at(1, "focus out") + at(2, "focus out") + at(3, "focus in") +
                                 at(4, "focus in"));
  ASSERT_TRUE(parsed.events);
  platform_->Script(*parsed.events);
  std::vector<bool> focused;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    focused.push_back(platform_->focused());
  }
  // The values are for frames start to start + 4: out takes hold at start + 1 and in at start + 3.
  // The repeats at start + 2 and start + 4 change nothing, so only two announcements are heard.
  EXPECT_EQ(focused, (std::vector<bool>{true, false, false, true, true}));
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // The listener holds a reference to the local heard, so it must be disconnected before the test
  // returns; a later focus change would write to a dead vector.
  Platform::FocusChanged().Disconnect(id);
  platform_->Script({});
}

TEST_F(InputTest, AScriptPlaysTheGamepadsButtonsAndStick) {
  auto parsed = ParseInputScript(
      "1 paddown A\n2 stick 0.5 -1\n3 padup A\n4 pad Start\n"
      "# the names of every button\n"
      "9 pad B\n9 pad X\n9 pad Y\n9 pad Back\n9 pad LB\n9 pad RB\n"
      "9 pad DPadUp\n9 pad DPadDown\n9 pad DPadLeft\n9 pad DPadRight\n");
  ASSERT_TRUE(parsed.events) << parsed.error;
  EXPECT_EQ((*parsed.events)[4].pad, GamepadButton::East);
  ASSERT_EQ(parsed.events->size(), 14u);
  EXPECT_EQ((*parsed.events)[13].pad, GamepadButton::DPadRight);
  EXPECT_EQ(std::string(ToString(GamepadButton::LeftShoulder)), "LB");
  for (const char* bad : {"1 pad Z", "1 pad", "1 stick 2 0", "1 stick 0", "1 padup"})
    EXPECT_FALSE(ParseInputScript(bad).events) << bad;

  long start = platform_->frameIndex();
  std::vector<ScriptEvent> events(parsed.events->begin(), parsed.events->begin() + 4);
  for (auto& e : events) e.frame += start;
  platform_->Script(events);
  struct Seen {
    bool down, held, up;
    float x, y;
  };
  std::vector<Seen> seen;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    seen.push_back({Input::GetGamepadButtonDown(GamepadButton::South),
                    Input::GetGamepadButton(GamepadButton::South),
                    Input::GetGamepadButtonUp(GamepadButton::South),
                    Input::GetGamepadAxis(GamepadAxis::LeftX),
                    Input::GetGamepadAxis(GamepadAxis::LeftY)});
  }
  EXPECT_TRUE(seen[1].down && seen[1].held);
  EXPECT_EQ(seen[2].x, 0.5f);
  EXPECT_EQ(seen[2].y, -1.0f);
  EXPECT_TRUE(seen[2].held && !seen[2].down);
  EXPECT_TRUE(seen[3].up && !seen[3].held);
  Frames(1);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
  Frames(1);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
  platform_->Script({});
}

// A game controller plugged in, pressed, leant on and pulled out, as SDL reports it: a virtual
// one, whose events the platform takes as a window's frames hand them over.
TEST_F(InputTest, AControllerPluggedInIsReadAndItsUnpluggingLetsGo) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_GameControllerEventState(SDL_ENABLE);
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);  // the test's own hold, to drive it
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  // Hands SDL's queued events to the platform, as the window's frame does.
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) platform_->HandleEvent(e);
    Frames(1);
  };
  pump();
  EXPECT_TRUE(Input::gamepadConnected());
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pump();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::DPadUp));
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.0f, 1e-4f);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  pump();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_FALSE(Input::gamepadConnected());
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadUp));  // nothing held any more
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
