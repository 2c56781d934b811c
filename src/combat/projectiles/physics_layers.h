#pragma once
// The physics layers of the battle and which of them touch each other, in one place.
//
// A projectile spends its first moment on the launching layer, still in the bow or the hand
// that threw it, touching nothing; then it flies on its side's layer. The two sides' layers
// touch each other (arrows clash) but not themselves: a volley's arrows leave the bow together
// and pass through each other, and the enemies' arrows and fireballs, all flying at the
// player, pass through each other too. The enemies' projectiles pass their own side's bodies
// as well: an archer shoots over and past the others, not into them. The player's cover only
// meets projectiles; dropped items tumble off the field through everything. A living enemy's
// parts meet the player's projectiles alone, standing on their raised ground as a picture does;
// fallen, they lie on a layer of their own that meets the ground and what the player shoots.
namespace physics_layers {

inline constexpr int kDefault = 0;           // the ground, raised ground, scenery
inline constexpr int kPlayerProjectile = 8;  // the player's projectiles in flight
inline constexpr int kEnemyProjectile = 9;   // the enemies' projectiles in flight
inline constexpr int kBody = 10;             // the player archer's body parts
inline constexpr int kEnemyBody = 14;        // the living enemies' body parts
inline constexpr int kFallen = 15;           // a fallen enemy's parts
inline constexpr int kPlayerShield = 11;     // the cover around the player archer
inline constexpr int kDropItem = 12;         // hats, shields and weapons falling off
inline constexpr int kLaunching = 13;        // a projectile's first moment

// Sets the collision matrix (once after each reset of the physics settings).
void EnsureCollisionMatrix();

}  // namespace physics_layers
