#pragma once
// The battle's backgrounds as stored templates, "Bgs/bg_0" .. "Bgs/bg_9": each a still
// landscape of four layers (sky, far, mid, near ground), painted the first time it is used;
// and the raised ground an enemy archer or mage stands on, "Bgs/enemy_ground", which takes the
// look of the background in the scene.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace content {

namespace background {
inline constexpr const char* kEnemyGround = "Bgs/enemy_ground";
// From a fighter's root to the middle of the ground's top surface, under its soles.
inline constexpr engine::Vec2 kEnemyGroundOffset{0.0f, -0.64f};
// Drawing order of the enemies' ground: over the near ground, under every fighter.
inline constexpr int kEnemyGroundOrder = -5;
// The outline of its rock, local to the top surface's middle (as the art draws it): a flat
// slab on top, tapering to a point below.
inline constexpr engine::Vec2 kEnemyGroundOutline[] = {
    {-1.12f, 0.0f}, {1.12f, 0.0f},   {1.1f, -0.2f},   {0.9f, -0.45f}, {0.5f, -0.8f},
    {0.1f, -1.2f},  {-0.3f, -0.95f}, {-0.8f, -0.55f}, {-1.1f, -0.2f}};
}  // namespace background

// "Bgs/bg_" followed by the number.
std::string BackgroundPath(int index);
// Registers the ten backgrounds and the enemies' ground. Paints nothing yet.
void RegisterBackgrounds();

// On the root of a background: which one it is and the picture of its raised ground.
class Background : public engine::Component {
 public:
  int iIndex = 0;
  std::string strPlatform;
};

// The raised ground under an enemy. Each time it is switched on it takes the look of the
// background in the scene (the first background's without one), painting it if need be.
class EnemyGround : public engine::Component {
 public:
  void OnEnable() override;
};

// Puts a raised ground under a fighter's soles, as a child of its root; answers it (none when
// the template is not registered).
engine::GameObject* AddEnemyGround(engine::GameObject& fighterRoot);

}  // namespace content
