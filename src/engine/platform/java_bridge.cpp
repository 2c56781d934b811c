#include "engine/platform/java_bridge.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {
namespace {
std::unique_ptr<JavaActivity> g_activity;
}

void JavaBridge::activity(std::unique_ptr<JavaActivity> a) { g_activity = std::move(a); }
JavaActivity* JavaBridge::activity() { return g_activity.get(); }

bool JavaBridge::Call(std::string_view method, std::vector<JavaArg> args) {
  if (!g_activity) return false;
  if (Trace::enabled()) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& a : args) {
      if (auto* i = std::get_if<int>(&a))
        list.push_back(*i);
      else
        list.push_back(std::get<std::string>(a));
    }
    Trace::Event("java", {{"method", method}, {"args", list}});
  }
  g_activity->Call(method, args);
  return true;
}

void JavaBridge::Report(std::string object, std::string method, std::string text) {
  Trace::Event("report", {{"object", object}, {"method", method}, {"json", text}});
  World::Get().PostMessage(std::move(object), std::move(method), std::move(text));
}

}  // namespace engine
