#pragma once
// The fighters as stored templates: the player's archer, the three enemy archers in every move
// style, the mage and the soldier, the menu archer, and the small objects that fighters drop
// and show (the falling item, the durability indicator, the supports' effects).
//
// Every fighter is a ragdoll of its rig's parts (content/art/art.h): each body part carries a
// sprite, a kinematic body with a trigger collider (TheCollider is_body, a BodyComponent; the
// head's says IsHead) and a hinge to its parent part that stays off until the fighter dies.
// Children of the root, by name:
//   torso, torso/head, thigh_back, thigh_front (+ /shin_*)    body parts
//   torso/UpperBody                  the upper body: both arms hang from it at the shoulder;
//                                    the player turns it towards the aim (rest: along +x)
//   torso/UpperBody/LaunchPoint      where arrows and fireballs leave, turned as they fly
//   Center, FreezePos                the body's centre: support effects, ice, the boss aura
//   HealthBar, HealthBar/Fill        enemies: the bar over the head (Fill scales with health)
//   ItemText                         the durability indicator of a hit hat or shield
//   enemy_ground                     archers and mages: the raised ground under the soles
//   MOVE_PATH_GROUP                  moving archers: the path's points, in order
// The slots slot_weapon, slot_shield, slot_hat, slot_armor, slot_cloak hang where the rig says.
#include <string>
#include <vector>

#include "combat/fighters/enemy_archer.h"

namespace content::fighters {

inline constexpr const char* kPlayer = "Characters/player";
inline constexpr const char* kArchers[] = {"Characters/enemy_archer_1", "Characters/enemy_archer_2",
                                           "Characters/enemy_archer_3"};
inline constexpr const char* kMage = "Characters/enemy_magic";
inline constexpr const char* kSoldier = "Characters/enemy_soldier";
inline constexpr const char* kMenuArcher = "Characters/menu_archer";

// Pooled and shown by the fighters.
inline constexpr const char* kDropItem = "Effects/drop_item";
inline constexpr const char* kItemText = "Effects/item_text";
inline constexpr const char* kSupportSuperArrow = "Effects/support_supper_arrow";
inline constexpr const char* kSupportShield = "Effects/support_shield";
inline constexpr const char* kSupportMoreHp = "Effects/support_more_hp";

// An enemy archer of one look (1 bandit, 2 ranger, 3 goblin) that always walks one path:
// "Characters/enemy_archer_<look>/<style>". The plain kArchers templates take one of the seven
// styles at random each time one is made, so generated levels see them all.
std::string ArcherTemplate(int look, EnemyArcher::ARCHER_MOVE_STYLE style);
// The path an archer of that style walks, its points relative to where it starts, in order;
// it goes round from the last to the first. None for no_move.
std::vector<engine::Vec2> PathOf(EnemyArcher::ARCHER_MOVE_STYLE style);

void RegisterFighters();

}  // namespace content::fighters
