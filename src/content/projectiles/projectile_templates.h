#pragma once
// The projectiles' stored templates and the colliders projectiles react to, by resource path.
//
// - Every bow has its arrow, "Projectiles/<weapon>" (weapon_defaul, weapon_2, ...), drawn as
//   "Arrows/<weapon>"; kArrow is the default bow's. An arrow shot from another bow than its own
//   takes that bow's look when it is set up for a flight. The fireballs have one template each.
// - kArrowDetail is the stuck-arrow copy, the template of the pool arrow_detail.
// - kDot is one dot of the aiming row.
// - kGround: the battlefield's ground, a solid box whose top is the fighters' ground line
//   (art::kGroundY) across the whole field. Place it once in the battle scene.
// - kPlayerShieldCover: an unseen canopy over the player archer's stand. Arrows that drop on the
//   archer from high above glance off it: enemy ones, and the player's own that come back down
//   (those going up pass it in their first half second). Arrows aimed at the archer from the
//   side pass under it. Place it once in the battle scene.
#include "combat/aiming/draw_trajectory_path.h"

namespace content {

namespace projectile {
inline constexpr const char* kArrow = "Projectiles/arrow";
inline constexpr const char* kFireballYellow = "Projectiles/fireball_yellow";
inline constexpr const char* kFireballBlue = "Projectiles/fireball_blue";
inline constexpr const char* kFireballFreeze = "Projectiles/fireball_freeze";
inline constexpr const char* kFireballBoss = "Projectiles/fireball_boss";
inline constexpr const char* kArrowDetail = "Effects/arrow_detail";
inline constexpr const char* kDot = DrawTrajectoryPath::kDotTemplate;
inline constexpr const char* kGround = "Projectiles/ground";
inline constexpr const char* kPlayerShieldCover = "Projectiles/player_shield_cover";

inline constexpr const char* kFireballs[] = {kFireballYellow, kFireballBlue, kFireballFreeze,
                                             kFireballBoss};
}  // namespace projectile

void RegisterProjectiles();

}  // namespace content
