/*
 * Passes named calls to the one native side that is installed, and its reports to the world as
 * messages. g_activity owns that native side while the world holds a plain pointer to it as a
 * system, so the setter keeps the two in step. Both directions are traced on the way.
 */
#include "engine/platform/java_bridge.h"

#include "engine/core/program_state.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {
namespace {
std::unique_ptr<JavaActivity> g_activity;
// No native side, and none of its frame work left with the world.
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] { JavaBridge::activity(nullptr); });

nlohmann::ordered_json TraceFields(std::string_view method, const std::vector<JavaArg>& args) {
  nlohmann::json list = nlohmann::json::array();
  for (auto& a : args) {
    if (auto* i = std::get_if<int>(&a))
      list.push_back(*i);
    else
      list.push_back(std::get<std::string>(a));
  }
  return {{"method", method}, {"args", list}};
}
}  // namespace

void JavaActivity::BeginFrame() { Tick(Time::unscaledDeltaTime()); }

void JavaBridge::activity(std::unique_ptr<JavaActivity> a) {
  // The old activity leaves the world first, because the assignment below destroys it and the
  // world would keep a dangling pointer. Passing null only removes.
  if (g_activity) World::Get().RemoveSystem(g_activity.get());
  g_activity = std::move(a);
  if (g_activity) World::Get().AddSystem(g_activity.get());
}
JavaActivity* JavaBridge::activity() { return g_activity.get(); }

bool JavaBridge::Call(std::string_view method, std::vector<JavaArg> args) {
  if (!g_activity) return false;
  // Traced before the call, so whatever the call itself traces comes after it.
  if (Trace::enabled()) Trace::Event("java", TraceFields(method, args));
  g_activity->Call(method, args);
  return true;
}

std::optional<std::string> JavaBridge::CallString(std::string_view method,
                                                  std::vector<JavaArg> args) {
  if (!g_activity) return std::nullopt;
  std::optional<std::string> answer = g_activity->CallString(method, args);
  if (Trace::enabled()) {
    auto fields = TraceFields(method, args);
    // The answer is part of the event, so this one is traced after the call. JSON null means no
    // answer, which keeps it apart from an empty text.
    fields["answer"] = answer ? nlohmann::json(*answer) : nlohmann::json(nullptr);
    Trace::Event("java", std::move(fields));
  }
  return answer;
}

void JavaBridge::Report(std::string object, std::string method, std::string text) {
  Trace::Event("report", {{"object", object}, {"method", method}, {"json", text}});
  World::Get().PostMessage(std::move(object), std::move(method), std::move(text));
}

}  // namespace engine
