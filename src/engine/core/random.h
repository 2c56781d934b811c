#pragma once
// One seedable generator for the whole game, so a seed and a script replay the same run.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // Integer in [min, max); answers min when the range is empty.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  static float Value();  // [0, 1]
  static Vec2 InsideUnitCircle();
  static std::mt19937_64& Generator();
};

}  // namespace engine
