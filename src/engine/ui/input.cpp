#include "engine/ui/input.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/program_state.h"

namespace engine {
namespace {
// The bool exists so that Reset is registered during static initialisation.
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Input::Reset);

constexpr int kButtons = 3;
constexpr int kKeys = int(KeyCode::Count);
constexpr int kPadButtons = int(GamepadButton::Count);

struct Event {
  enum class Kind { Down, Move, Up, Key, PadButton, PadAxis } kind;
  Vec2 pos;
  // Index of the mouse button, key, pad button or axis, depending on the kind. The Push methods
  // have checked its range, so BeginFrame uses it as an array index directly.
  int code = 0;
  bool down = false;
  float value = 0;
};

// held lasts from press to release; down and up are true only for the frame in which held changed.
struct Flags {
  bool held = false, down = false, up = false;
};

struct State {
  std::array<Flags, kButtons> buttons;
  std::array<Flags, kKeys> keys;
  std::array<Flags, kPadButtons> pad;
  std::array<float, int(GamepadAxis::Count)> axes{};
  Vec2 pointer;
  bool consumed = false;
  bool padConnected = false;
  // Events not yet applied, oldest first. A vector rather than a deque: taking events from
  // its front keeps its room, so a steady stream of input allocates nothing.
  std::vector<Event> queue;
};
// Built on first use, so it is ready even when called during static initialisation.
State& S() {
  static State s;
  return s;
}

// The KeyCode value is the index, so the order must match the enum; a key added there without a
// name here leaves a null entry.
const char* const kKeyNames[kKeys] = {
    "None",   "Escape", "Backspace", "Return", "Space",  "Tab",    "F11",    "F12",
    "Up",     "Down",   "Left",      "Right",  "A",      "B",      "C",      "D",
    "E",      "F",      "G",         "H",      "I",      "J",      "K",      "L",
    "M",      "N",      "O",         "P",      "Q",      "R",      "S",      "T",
    "U",      "V",      "W",         "X",      "Y",      "Z",      "Alpha0", "Alpha1",
    "Alpha2", "Alpha3", "Alpha4",    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};

const char* const kPadNames[kPadButtons] = {
    "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

bool Valid(int button) { return button >= 0 && button < kButtons; }
}  // namespace

const char* ToString(GamepadButton b) {
  int i = int(b);
  return i >= 0 && i < kPadButtons ? kPadNames[i] : "?";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < kPadButtons; ++i)
    if (name == kPadNames[i]) return GamepadButton(i);
  return std::nullopt;
}

const char* ToString(KeyCode k) {
  int i = int(k);
  return i >= 0 && i < kKeys ? kKeyNames[i] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Starts at 1 so that "None" is not accepted as a key name; the match is case-sensitive.
  for (int i = 1; i < kKeys; ++i)
    if (name == kKeyNames[i]) return KeyCode(i);
  return std::nullopt;
}

bool Input::GetMouseButtonDown(int b) { return Valid(b) && S().buttons[b].down; }
bool Input::GetMouseButton(int b) { return Valid(b) && S().buttons[b].held; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && S().buttons[b].up; }
Vec2 Input::mousePosition() { return S().pointer; }
bool Input::pointerConsumed() { return S().consumed; }
bool Input::GetKeyDown(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].down; }
bool Input::GetKey(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].held; }
bool Input::GetKeyUp(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].up; }
bool Input::gamepadConnected() { return S().padConnected; }
bool Input::GetGamepadButtonDown(GamepadButton b) {
  return int(b) < kPadButtons && S().pad[int(b)].down;
}
bool Input::GetGamepadButton(GamepadButton b) {
  return int(b) < kPadButtons && S().pad[int(b)].held;
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
  return int(b) < kPadButtons && S().pad[int(b)].up;
}
float Input::GetGamepadAxis(GamepadAxis a) {
  return int(a) < int(GamepadAxis::Count) ? S().axes[int(a)] : 0.0f;
}
void Input::gamepadConnected(bool on) {
  S().padConnected = on;
  if (!on) {
    S().pad = {};
    S().axes = {};
  }
}

void Input::PushPointerDown(Vec2 p, int b) {
  if (Valid(b)) S().queue.push_back({Event::Kind::Down, p, b});
}
void Input::PushPointerMove(Vec2 p) { S().queue.push_back({Event::Kind::Move, p}); }
void Input::PushPointerUp(Vec2 p, int b) {
  if (Valid(b)) S().queue.push_back({Event::Kind::Up, p, b});
}
void Input::PushKey(KeyCode k, bool down) {
  if (int(k) > 0 && int(k) < kKeys) S().queue.push_back({Event::Kind::Key, {}, int(k), down});
}
void Input::PushGamepadButton(GamepadButton b, bool down) {
  if (int(b) < kPadButtons) S().queue.push_back({Event::Kind::PadButton, {}, int(b), down});
}
void Input::PushGamepadAxis(GamepadAxis a, float v) {
  if (int(a) < int(GamepadAxis::Count))
    S().queue.push_back({Event::Kind::PadAxis, {}, int(a), false, v});
}

void Input::BeginFrame() {
  State& s = S();
  bool anyHeld = false;
  for (auto& f : s.buttons) {
    f.down = f.up = false;
    anyHeld |= f.held;
  }
  // The interface's claim ends with the release that ended its press.
  if (!anyHeld) s.consumed = false;
  for (auto& f : s.keys) f.down = f.up = false;
  for (auto& f : s.pad) f.down = f.up = false;

  auto apply = [](Flags& f, bool down) {
    if (f.down || f.up) return false;  // changed already this frame: next frame
    if (down == f.held) return true;   // no change (repeat): drop it
    f.held = down;
    (down ? f.down : f.up) = true;
    return true;
  };
  // After a press or release, the pointer's later events wait for the next frame, so the
  // frame of a press sees where it pressed even when a burst of events arrives at once.
  bool pointerChanged = false;
  size_t taken = 0;
  for (; taken < s.queue.size(); ++taken) {
    const Event& e = s.queue[taken];
    bool applied = true;
    bool pointerEvent =
        e.kind == Event::Kind::Move || e.kind == Event::Kind::Down || e.kind == Event::Kind::Up;
    if (pointerEvent && pointerChanged) break;
    switch (e.kind) {
      case Event::Kind::Move:
        s.pointer = e.pos;
        break;
      case Event::Kind::Down:
      case Event::Kind::Up: {
        Flags& f = s.buttons[e.code];
        bool down = e.kind == Event::Kind::Down;
        applied = apply(f, down);
        if (applied) {
          pointerChanged = true;
          s.pointer = e.pos;
          if (down && f.down) {
            bool others = false;
            for (int i = 0; i < kButtons; ++i) others |= i != e.code && s.buttons[i].held;
            if (!others) s.consumed = false;
          }
        }
        break;
      }
      case Event::Kind::Key:
        applied = apply(s.keys[e.code], e.down);
        break;
      case Event::Kind::PadButton:
        applied = apply(s.pad[e.code], e.down);
        break;
      case Event::Kind::PadAxis:
        s.axes[e.code] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    }
    if (!applied) break;
  }
  s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<long>(taken));
}

void Input::ConsumePointer() { S().consumed = true; }

void Input::Reset() {
  // The connection outlasts a reset; otherwise the pad would read as absent until gamepadConnected
  // was called again. Queued events are dropped.
  bool pad = S().padConnected;
  S() = State{};
  S().padConnected = pad;
}

size_t Input::queued() { return S().queue.size(); }

namespace {
// The whole word must be a number, so "12px" fails; the last test refuses "inf" and "nan", which
// from_chars accepts.
bool Number(std::string_view t, float& out) {
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}
}  // namespace

ScriptParse ParseInputScript(std::string_view text) {
  std::vector<ScriptEvent> events;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    return ScriptParse{std::nullopt, "line " + std::to_string(lineNo) + ": " + why};
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptEvent e;
    auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
    if (ec != std::errc() || p != w[0].data() + w[0].size() || e.frame < 0)
      return fail("the frame must be a whole number of 0 or more, got '" + w[0] + "'");
    if (w.size() < 2) return fail("an event is missing after the frame");
    const std::string& verb = w[1];
    if (verb == "press" || verb == "move" || verb == "release") {
      if (w.size() != 4 || !Number(w[2], e.pos.x) || !Number(w[3], e.pos.y))
        return fail(verb + " needs two numbers: x y");
      e.kind = verb == "press"  ? ScriptEvent::Kind::Press
               : verb == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Release;
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (w.size() != 3) return fail(verb + " needs a key name");
      auto k = KeyCodeFromName(w[2]);
      if (!k) return fail("unknown key '" + w[2] + "'");
      e.key = *k;
      e.kind = verb == "key"       ? ScriptEvent::Kind::Key
               : verb == "keydown" ? ScriptEvent::Kind::KeyDown
                                   : ScriptEvent::Kind::KeyUp;
    } else if (verb == "pad" || verb == "paddown" || verb == "padup") {
      if (w.size() != 3) return fail(verb + " needs a button name");
      auto b = GamepadButtonFromName(w[2]);
      if (!b) return fail("unknown gamepad button '" + w[2] + "'");
      e.pad = *b;
      e.kind = verb == "pad"       ? ScriptEvent::Kind::Pad
               : verb == "paddown" ? ScriptEvent::Kind::PadDown
                                   : ScriptEvent::Kind::PadUp;
    } else if (verb == "stick") {
      if (w.size() != 4 || !Number(w[2], e.pos.x) || !Number(w[3], e.pos.y) ||
          std::fabs(e.pos.x) > 1 || std::fabs(e.pos.y) > 1)
        return fail("stick needs two numbers from -1 to 1: x y");
      e.kind = ScriptEvent::Kind::Stick;
    } else if (verb == "click") {
      if (w.size() != 3) return fail("click needs one object name or path");
      e.kind = ScriptEvent::Kind::Click;
      e.name = w[2];
    } else if (verb == "dump") {
      if (w.size() != 3) return fail("dump needs one file name (without spaces)");
      e.kind = ScriptEvent::Kind::Dump;
      e.name = w[2];
    } else if (verb == "focus") {
      if (w.size() != 3 || (w[2] != "out" && w[2] != "in")) return fail("focus needs out or in");
      e.kind = w[2] == "out" ? ScriptEvent::Kind::FocusOut : ScriptEvent::Kind::FocusIn;
    } else if (verb == "quit") {
      if (w.size() != 2) return fail("quit takes nothing more");
      e.kind = ScriptEvent::Kind::Quit;
    } else {
      return fail("unknown event '" + verb + "'");
    }
    events.push_back(std::move(e));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return {std::move(events), ""};
}

}  // namespace engine
