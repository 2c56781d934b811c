#pragma once
// The Sandbox's effects: blood when the straw dummy is hit, splinters when a target is, and a
// row of buttons (keys 1 to 5) that plays each battle effect for a look at it.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace content {

class SandboxEffects : public engine::Component {
 public:
  // Takes a free instance of the effect, or makes one, places it and switches it on. Facing
  // turns it about the screen axis; with a parent it rides along.
  engine::GameObject* Play(const char* path, engine::Vec2 at, float facing = 0.0f,
                           engine::Transform* parent = nullptr);
  // An arrow struck target at point, flying along dir; flesh: it is a body.
  void Hit(engine::GameObject& target, engine::Vec2 point, engine::Vec2 dir, bool flesh);

  // The effects row.
  void Blood();
  void Blast();  // the four explosions in turn
  void Smoke();
  void ToggleFreeze();  // freezes the dummy, or breaks its ice
  void ToggleAura();
  bool frozen() const { return bool(freeze_); }

  void Update() override;

 private:
  struct Pooled {
    std::string path;
    engine::Ref<engine::GameObject> obj;
  };
  std::vector<Pooled> pool_;
  engine::Ref<engine::GameObject> freeze_, aura_;
  int blast_ = 0;
};

void BuildSandboxEffectButtons(engine::Transform* canvasRoot, SandboxEffects& effects);

}  // namespace content
