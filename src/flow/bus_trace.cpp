#include "flow/bus_trace.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "flow/the_enum_manager.h"

namespace flow {
namespace {
using Json = BusTraceDetail::Line;

// Set once at start-up and never reset: it is wiring, not state of a run.
constinit BusTraceDetail detail{};

// Game time to a tenth of a millisecond: enough to order and time events, short to read.
Json Fields(std::string_view name) {
  return Json{{"time", std::round(engine::Time::time() * 1e4) / 1e4}, {"name", std::string(name)}};
}

// The line with what the hook adds, when one is set.
template <class Hook, class... Args>
void Write(std::string_view name, Hook hook, Args... args) {
  Json j = Fields(name);
  if (hook) hook(j, args...);
  engine::Trace::Event("bus", std::move(j));
}
}  // namespace

void TraceBusWith(const BusTraceDetail& d) { detail = d; }

void TraceBus(std::string_view name) { engine::Trace::Event("bus", Fields(name)); }

void TraceBus(std::string_view name, TheEnumManager::SUPPORT support) {
  Json j = Fields(name);
  j["support"] = std::string(TheEnumManager::ToString(support));
  engine::Trace::Event("bus", std::move(j));
}

void TraceBus(std::string_view name, const CharacterBase* character) {
  Write(name, detail.character, character);
}

void TraceBus(std::string_view name, const CharacterBase* character, const Arrow* arrow) {
  Write(name, detail.hit, character, arrow);
}

void TraceBus(std::string_view name, const Arrow* arrow) { Write(name, detail.arrow, arrow); }

void TraceBus(std::string_view name, const Fireball* fireball) {
  Write(name, detail.fireball, fireball);
}

void TraceBusPlayer(std::string_view name) { Write(name, detail.player); }

}  // namespace flow
