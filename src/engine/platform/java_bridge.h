#pragma once
// The Android Java bridge: named Java methods with int and string arguments, called on the
// current activity; the activity's reports come back as messages on the main loop.
// On the desktop there is no activity unless a stand-in native side is installed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/world.h"

namespace engine {

using JavaArg = std::variant<int, std::string>;

// The native side. Installed, it is one of the frame's systems: it ticks once a frame before
// the frame's messages are delivered, so a stand-in can answer on the main loop.
class JavaActivity : public System {
 public:
  virtual void Call(std::string_view method, const std::vector<JavaArg>& args) = 0;
  // A method with a text result; none when the activity has no answer. By default the call is
  // made and nothing is answered.
  virtual std::optional<std::string> CallString(std::string_view method,
                                                const std::vector<JavaArg>& args) {
    Call(method, args);
    return std::nullopt;
  }
  // Once per frame, in real time.
  virtual void Tick(float /*realDelta*/) {}
  void BeginFrame() final;
};

class JavaBridge {
 public:
  // Installs the activity in the frame (and takes the previous one out of it).
  static void activity(std::unique_ptr<JavaActivity> a);
  static JavaActivity* activity();  // none when there is no activity
  // Calls the method on the activity (traced). Answers false when there is no activity.
  static bool Call(std::string_view method, std::vector<JavaArg> args);
  // Calls a method with a text result (traced with its answer). None without an activity or
  // when it answers nothing.
  static std::optional<std::string> CallString(std::string_view method, std::vector<JavaArg> args);
  // What the native side sends: a message to the named object, delivered on the main loop at
  // the start of the next frame (traced).
  static void Report(std::string object, std::string method, std::string text);
};

}  // namespace engine
