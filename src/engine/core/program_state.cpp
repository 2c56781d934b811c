#include "engine/core/program_state.h"

#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {
// Built on first use: registrations run from static initialisers in any order.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

bool ProgramState::OnReset(void (*reset)()) {
  if (reset) Resets().push_back(reset);
  return true;
}

void ProgramState::Reset() {
  World::Get().Clear();
  // By index: a reset may be the first use of a state that then registers its own.
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
