#include "engine/core/random.h"

#include <cmath>

#include "engine/core/program_state.h"

namespace engine {
namespace {
constexpr uint64_t kStartSeed = 20261223;  // a run without --seed
uint64_t g_seed = kStartSeed;
std::mt19937_64 g_gen(g_seed);
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] { Random::Seed(kStartSeed); });

// Our own mapping from raw bits, so the sequence is the same with every standard library.
double Unit53() { return static_cast<double>(g_gen() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_gen.seed(seed);
}
uint64_t Random::seed() { return g_seed; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(g_gen() % span));
}

float Random::Range(float min, float max) {
  // 2^53 + 1 steps so that both ends can come out.
  double t = static_cast<double>(g_gen() >> 11) * (1.0 / 9007199254740991.0);
  if (t > 1.0) t = 1.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec2 Random::InsideUnitCircle() {
  // Uniform over the disc: radius from the square root of a uniform draw.
  double angle = Unit53() * 2.0 * 3.14159265358979323846;
  double r = std::sqrt(Unit53());
  return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
}

std::mt19937_64& Random::Generator() { return g_gen; }

}  // namespace engine
