#pragma once
// Program-wide state (the clock, the generator, paths, registered content, the screen, physics
// settings, and whatever the game keeps in statics) back to how a fresh program starts. Each
// state registers its own reset beside itself, so the engine needs to know nothing of the
// game's. Tests run it before and after each test.
namespace engine {

class ProgramState {
 public:
  // Registers how one state goes back to its start. Answers true, so that a file can register
  // from a static initialiser beside the state:
  //   [[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] { ... });
  static bool OnReset(void (*reset)());
  // Clears the world first, so objects leave through their disable and destruction callbacks
  // while everything else is as they knew it; then runs every registered reset, in the order
  // they were registered.
  static void Reset();
};

}  // namespace engine
