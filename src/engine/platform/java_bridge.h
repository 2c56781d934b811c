#pragma once
// The Android Java bridge: named Java methods with int and string arguments, called on the
// current activity; the activity's reports come back as messages on the main loop.
// On the desktop there is no activity unless a stand-in native side is installed.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using JavaArg = std::variant<int, std::string>;

class JavaActivity {
 public:
  virtual ~JavaActivity() = default;
  virtual void Call(std::string_view method, const std::vector<JavaArg>& args) = 0;
  // Once per frame on the main loop, for stand-ins that answer after a while.
  virtual void Tick(float /*realDelta*/) {}
};

class JavaBridge {
 public:
  static void activity(std::unique_ptr<JavaActivity> a);
  static JavaActivity* activity();  // none when there is no activity
  // Calls the method on the activity (traced). Answers false when there is no activity.
  static bool Call(std::string_view method, std::vector<JavaArg> args);
  // What the native side sends: a message to the named object, delivered on the main loop at
  // the start of the next frame (traced).
  static void Report(std::string object, std::string method, std::string text);
};

}  // namespace engine
