#pragma once
// The projectiles' stored templates and the colliders projectiles react to, by resource path.
//
// - kArrow serves every bow: the arrow takes the look of its shooter's weapon ("Arrows/<weapon>")
//   when it is set up for a flight. The fireballs have one template each.
// - kArrowDetail is the stuck-arrow copy, the template of the pool arrow_detail.
// - kDot is one dot of the aiming row.
// - kGround: the battlefield's ground, a solid box whose top is the fighters' ground line
//   (art::kGroundY) across the whole field. Place it once in the battle scene.
// - kPlayerShield: the bubble of the shield support: enemy projectiles glance off it, and so do
//   the player's own arrows that come back down on it after half a second. Shown around the
//   archer while the support lasts; it is not a permanent part of the scene (enemy arrows would
//   never reach the archer).
namespace content {

namespace projectile {
inline constexpr const char* kArrow = "Projectiles/arrow";
inline constexpr const char* kFireballYellow = "Projectiles/fireball_yellow";
inline constexpr const char* kFireballBlue = "Projectiles/fireball_blue";
inline constexpr const char* kFireballFreeze = "Projectiles/fireball_freeze";
inline constexpr const char* kFireballBoss = "Projectiles/fireball_boss";
inline constexpr const char* kArrowDetail = "Effects/arrow_detail";
inline constexpr const char* kDot = "Projectiles/dot";
inline constexpr const char* kGround = "Battlefield/ground";
inline constexpr const char* kPlayerShield = "Battlefield/player_shield";

inline constexpr const char* kFireballs[] = {kFireballYellow, kFireballBlue, kFireballFreeze,
                                             kFireballBoss};
}  // namespace projectile

void RegisterProjectiles();

}  // namespace content
