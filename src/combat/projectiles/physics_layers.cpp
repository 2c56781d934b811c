#include "combat/projectiles/physics_layers.h"

#include "engine/physics/physics.h"

namespace physics_layers {

void EnsureCollisionMatrix() {
  using engine::Physics2D;
  // Done already: the launching layer touches nothing once the matrix is set.
  if (Physics2D::GetLayerCollisionMask(kLaunching) == 0) return;
  const int projectiles[] = {kPlayerProjectile, kEnemyProjectile};
  for (int layer = 0; layer < engine::kLayerCount; ++layer)
    Physics2D::IgnoreLayerCollision(kLaunching, layer);
  for (int side : projectiles) Physics2D::IgnoreLayerCollision(side, side);
  for (int layer = 0; layer < engine::kLayerCount; ++layer) {
    Physics2D::IgnoreLayerCollision(kPlayerShield, layer);
    Physics2D::IgnoreLayerCollision(kDropItem, layer);
  }
  for (int side : projectiles) Physics2D::IgnoreLayerCollision(kPlayerShield, side, false);
  Physics2D::IgnoreLayerCollision(kEnemyProjectile, kEnemyBody);
  Physics2D::IgnoreLayerCollision(kEnemyBody, kDefault);
  for (int layer = 0; layer < engine::kLayerCount; ++layer)
    Physics2D::IgnoreLayerCollision(kFallen, layer);
  for (int layer : {kDefault, kPlayerProjectile})
    Physics2D::IgnoreLayerCollision(kFallen, layer, false);
  // Ragdolls of different fighters fall through each other.
  for (int a : {kBody, kEnemyBody})
    for (int b : {kBody, kEnemyBody}) Physics2D::IgnoreLayerCollision(a, b);
}

}  // namespace physics_layers
