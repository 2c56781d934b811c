#pragma once
// Input: mouse and touch as one pointer, keys, a gamepad. Events come from the window layer,
// from tests and from --script files; each frame applies those that arrived since the last.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Backspace,
  Return,
  Space,
  Tab,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Count
};
const char* ToString(KeyCode k);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// By place: South is the A of an Xbox pad (the cross of a PlayStation one), East B, West X,
// North Y.
enum class GamepadButton {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
// Sticks as SDL reports them: -1 left or up, 1 right or down.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };
// A button's name in scripts: A, B, X, Y, Back, Start, LB, RB, DPadUp, DPadDown, DPadLeft,
// DPadRight.
const char* ToString(GamepadButton b);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

class Input {
 public:
  // Pointer: button 0 is the left mouse button and every touch.
  static bool GetMouseButtonDown(int button = 0);  // pressed in this frame
  static bool GetMouseButton(int button = 0);      // held
  static bool GetMouseButtonUp(int button = 0);    // released in this frame
  // Pointer position in screen pixels (origin top-left, y down).
  static Vec2 mousePosition();
  // True from a press that the interface took until its release: that press does not reach
  // the battlefield.
  static bool pointerConsumed();

  static bool GetKeyDown(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);

  static bool gamepadConnected();
  static bool GetGamepadButtonDown(GamepadButton b);
  static bool GetGamepadButton(GamepadButton b);
  static bool GetGamepadButtonUp(GamepadButton b);
  static float GetGamepadAxis(GamepadAxis a);  // -1..1

  // Events. Each is applied at the start of a following frame; a button or key changes at
  // most once a frame, so a press and release that arrive together span two frames, and the
  // pointer's events after a press or release wait for the next frame.
  static void PushPointerDown(Vec2 screen, int button = 0);
  static void PushPointerMove(Vec2 screen);
  static void PushPointerUp(Vec2 screen, int button = 0);
  static void PushKey(KeyCode k, bool down);
  static void PushGamepadButton(GamepadButton b, bool down);
  static void PushGamepadAxis(GamepadAxis a, float value);
  static void gamepadConnected(bool on);

  // Called by the platform at the start of each frame.
  static void BeginFrame();
  // The interface took the press of this frame.
  static void ConsumePointer();
  // Forgets every state and queued event.
  static void Reset();
  static size_t queued();
};

// A timed input script (--script FILE). One event a line, '#' starts a comment:
//   <frame> press <x> <y>      <frame> move <x> <y>      <frame> release <x> <y>
//   <frame> key <Name>         <frame> keydown <Name>    <frame> keyup <Name>
//   <frame> click <Name or path> (press and release on the middle of that object)
//   <frame> dump <File>        (the interface shown, as JSON)
//   <frame> pad <Button>       <frame> paddown <Button>  <frame> padup <Button>
//   <frame> stick <x> <y>      (the left stick, -1..1 each, y down like the pixels)
//   <frame> quit
// Frames count from 0, the first frame of the run; coordinates are screen pixels.
struct ScriptEvent {
  enum class Kind {
    Press,
    Move,
    Release,
    Key,
    KeyDown,
    KeyUp,
    Click,
    Dump,
    Quit,
    FocusOut,
    FocusIn,
    Pad,
    PadDown,
    PadUp,
    Stick
  };
  long frame = 0;
  Kind kind = Kind::Press;
  Vec2 pos;  // a pointer's place, or the stick's
  KeyCode key = KeyCode::None;
  GamepadButton pad = GamepadButton::South;
  std::string name;  // the object clicked, or the file a dump goes to
};

struct ScriptParse {
  std::optional<std::vector<ScriptEvent>> events;  // none on error
  std::string error;                               // "line N: ..." when events is none
};
ScriptParse ParseInputScript(std::string_view text);

}  // namespace engine
