#pragma once
// The trace's lines about what enemies do (enemy_init, enemy_shot, teleport, soldier_arrived):
// places to a thousandth of a unit, short to read and the same from run to run. Callers check
// engine::Trace::enabled() first, so a run without a trace builds nothing.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace enemy_trace {

inline double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
inline nlohmann::ordered_json Place(engine::Vec2 p) {
  return nlohmann::ordered_json::array({Rounded(p.x), Rounded(p.y)});
}

}  // namespace enemy_trace
