#pragma once
// The battle's art, drawn by code in one cel-shaded style (canvas.h has the drawing kit).
//
// When it is drawn
// - RegisterArt(): at start-up, from content::RegisterAll -- what the menu and the shop show.
// - EnsureBattleArt(): the first time a battle is built -- the enemies, projectiles, effects and
//   the battle HUD.
// - EnsureBackground(i): the first time background i is asked for.
//
// Conventions
// - Sizes are world units (the camera shows 24.9 x 14; the fighters' ground is kGroundY);
//   pictures are drawn at kPixelsPerUnit (80) unless noted. Light comes from the upper left;
//   outlines are one dark ink (kInk).
// - Pictures that are held, worn or fly are drawn for a right-facing fighter with the pivot in
//   the exact middle of the picture's width, so SpriteRenderer::flipX mirrors them in place
//   (the enemies face left: flip their item slots).
//
// Start-up pictures (names are engine::Sprites names; w x h in units, pivot from bottom-left)
//   Items/weapon_defaul, Items/weapon_2 .. _14   bows growing in grandeur: 1.0 x 1.55 (defaul)
//       to 1.4 x 2.1 (weapon_14, wings). Upright, string on the left (-x), belly to the right;
//       pivot (0.5, 0.5) = the grip.
//   Items/soldier_weapon_1 .. _7   club, hand axe, short sword, mace, battle axe, war hammer,
//       flaming great sword: 0.43 x 1.06 to 0.68 x 1.65, blade up, pivot = the grip (x 0.5,
//       y 0.21..0.30).
//   Items/fireball_yellow, _blue, _freeze, _boss   0.9 x 0.9 icons, pivot (0.5, 0.5).
//   Items/hat_1 .. _8   1.12 x 1.06, pivot (0.5, 0.32) = the centre of the skull they wrap
//       (a skull of radius 0.29, as the heads are drawn).
//   Items/shield_1 .. _8   face-on, upright, 0.93 x 1.06, pivot (0.5, 0.5).
//   Items/armor_1 .. _6   1.0 x 1.0 shop icons (the armour from the front over its cloak).
//   Outfits/armor_N   0.68 x 0.99, the torso's own frame (pivot (0.5, 0.23) = the hip): a child
//       of the torso at (0, 0), drawn just above it.
//   Outfits/cloak_N   0.75 x 1.5, the torso's frame too (pivot (0.69, 0.49) = the hip): a child
//       of the torso at (0, 0), drawn behind the torso and the back limbs.
//   Items/support_supper_arrow, _freeze, _more_hp, _shield   1.0 x 1.0 round badges.
//   UI/logo   6.0 x 3.6 (64 px a unit), pivot (0.5, 0.5).
//   Fighters/player/*   the player's archer (see Fighters below); the menu archer uses it too.
//   Hud/coin   0.5 x 0.5.   Hud/button   2.4 x 1.0, sliced (36 px borders).
//   Hud/icon_health, Hud/icon_shield, Hud/icon_hat   0.6 x 0.6, the strength icons (the menu's
//       plates, the battle's bars' left ends).
//
// Battle pictures
//   Fighters/<enemy look>/*, Fighters/mage/staff   see Fighters below.
//   Arrows/<weapon>   one per bow, Arrows/weapon_defaul .. Arrows/weapon_14: 0.2 x 1.15,
//       pointing along local +y (the game turns it by atan2 - 90), pivot (0.5, 0.5); the tip is
//       at local kArrowTip (0, +0.55), the nock at (0, -0.55).
//   Fireballs/<kind>/core, /glow, /flame_0 .. /flame_3   kind = yellow, blue, freeze, boss.
//       core: the ball, 0.8 across (boss 1.3), pivot at its centre. glow: a soft halo to pulse
//       behind it, 1.3 (boss 2.1), drawn at 40 px a unit. flame_N: the tail trailing along -y
//       from the ball (the fireball flies along +y like the arrows), 0.87 x 1.53 (boss
//       1.37 x 2.45), pivot (0.5, 0.72) = the ball's centre; cycle the four at ~12 a second.
//   Hud/bar_frame   3.2 x 0.5, sliced (24 px): the frame of the player's bars.
//   Hud/bar_back    3.0 x 0.34, sliced (16 px): the empty groove inside the frame.
//   Hud/bar_health, Hud/bar_shield, Hud/bar_hat   3.0 x 0.34 fills, sliced (16 px) or Filled.
//   Hud/enemy_bar_frame   1.0 x 0.16, pivot (0.5, 0.5); Hud/enemy_bar_boss the boss's (gold,
//       1.0 x 0.29, pivot (0.5, 0.45): its channel is at the same place).
//   Hud/enemy_bar_fill   0.92 x 0.09, pivot (0, 0.5): scale x by the health fraction; place it
//       at the frame's local (-0.46, 0).
//   Hud/pause   1.0 x 1.0 round button.   Hud/headshot   4.2 x 1.3 banner "HEADSHOT!".
//   Hud/dot   0.22 x 0.22 trajectory dot (white: tint it).
//   Hud/item_badge   0.9 x 0.5, sliced (20 px): backing for the durability indicator.
//   Fx/ice_block   1.6 x 2.6, pivot (0.5, 0) at its bottom: over a frozen fighter.
//   Fx/puff 1.0, Fx/blood 0.3, Fx/spark 0.5, Fx/ring 1.0, Fx/bubble 2.8 (the shield support).
//   Floating text (the damage "-20", score pop-ups) is engine text in kDamageText's colours:
//       the letters with the ring as their outline, over a copy with the dark edge as its.
//
// Fighters and backgrounds are described next to their functions below.
#include <array>
#include <string>
#include <vector>

#include "content/art/canvas.h"

namespace content::art {

inline constexpr float kGroundY = -4.3f;
inline constexpr Vec2 kArrowTip{0.0f, 0.55f};

// Start-up art: what the menu and the shop show -- every picture the catalogue names, the
// player's archer (the menu archer), the coin and button faces. RegisterArt() registers it
// (content::RegisterAll calls it); once per run, later calls do nothing. Answers the
// milliseconds it took (0 when already done).
void DrawStartupArt(const Sink& sink);
double RegisterArt();
// Battle art: the enemies' parts, arrows, fireballs, effects and the battle HUD. Call
// EnsureBattleArt() when building the battle (before looking those sprites up); the first call
// draws, later calls return at once.
void DrawBattleArt(const Sink& sink);
double EnsureBattleArt();

// ---------------------------------------------------------------------------------------------
// Backgrounds: bg_0 .. bg_9, each four parallax layers that together fill the camera's view,
// drawn on first use.
//
//  0 green meadow with a castle     5 red canyon
//  1 autumn forest                  6 moonlit night
//  2 desert dunes with ruins        7 volcanic land
//  3 snowy mountains                8 seaside cliffs with a lighthouse
//  4 misty swamp                    9 walled city at dusk
//
// Layer sprites are named "Bgs/bg_N/sky", ".../far", ".../mid", ".../near", each 27 units wide
// with the pivot at its bottom centre: place it at `position` (plus, for parallax, the camera's
// offset times 1 - parallax) and draw in `order`.
//   sky   27 x 15, from y -7.5, opaque; 32 px a unit.
//   far   27 wide from y -4.5 up to the theme's highest peak; 40 px a unit; clear above.
//   mid   27 wide from y -4.5; 48 px a unit; clear above.
//   near  27 x 4.5 from y -7.5: the ground, solid below kGroundY over the whole width and flat
//         on top, with low grass and a few things at the far left and right edges; 64 px a unit.
// Each background also has a ground piece for enemies standing on raised ground on the right,
// "Bgs/bg_N/platform": 2.4 x 1.55, its top surface 2.24 wide, pivot (0.5, 0.94) in the middle of
// that surface: place it under the fighter's soles, at the fighter's root minus (0, 0.64).

inline constexpr int kBackgroundCount = 10;

struct BackgroundLayer {
  std::string sprite;
  Vec2 position;   // where the pivot goes, in world units
  float parallax;  // 0: stays with the camera (sky) .. 1: moves with the world (near)
  int order;       // drawing order (sky lowest)
};

struct BackgroundArt {
  int index = 0;
  std::string title;
  std::array<BackgroundLayer, 4> layers;  // sky, far, mid, near
  std::string platform;                   // the raised-ground piece
  double drawMs = 0;                      // how long drawing it took
};

// Draws background `index` (layers and platform) the first time and registers its sprites;
// none for an index outside 0..9.
const BackgroundArt* EnsureBackground(int index);
// The drawing itself, into a sink (used by EnsureBackground and the tests).
void DrawBackground(int index, const Sink& sink);
// Layer placement of a background (without drawing it).
BackgroundArt BackgroundLayout(int index);

// ---------------------------------------------------------------------------------------------
// Fighters: side-on ragdolls made of separate part sprites with pivots at their joints.
//
// Sprite names: "Fighters/<look>/<part>", look = player, archer_1 (bandit), archer_2 (hooded
// ranger), archer_3 (goblin), mage, soldier; part = head, torso, upper_arm, forearm_front (the
// hand that grips: bow, staff, weapon), forearm_back (string hand, casting hand, shield hand),
// thigh, shin (with the foot). "Fighters/mage/staff" is the picture the mage's weapon slot
// keeps. The player faces right; the enemies face left (their parts are drawn facing left).
//
// Every limb hangs straight down from its pivot at rest (local -y). Part frames for a
// right-facing fighter (the enemies': negate every x and every rotation):
//
//  part           w x h (units)  pivot (0..1)    the pivot is   child joints, local
//  torso          0.68 x 0.99    (0.50, 0.23)    the hip        neck (0.03, 0.62),
//                                                               shoulder (0, 0.52)
//  head           0.82 x 0.86    (0.50, 0.12)    the neck       skull centre (0.04, 0.33)
//  upper_arm      0.30 x 0.57    (0.50, 0.79)    the shoulder   elbow (0, -0.34)
//  forearm_front  0.30 x 0.56    (0.50, 0.82)    the elbow      grip (0, -0.36)
//  forearm_back   0.30 x 0.56    (0.50, 0.82)    the elbow      hand (0, -0.36), shield (0, -0.17)
//  thigh          0.35 x 0.70    (0.50, 0.81)    the hip        knee (0, -0.44)
//  shin           0.47 x 0.65    (0.42, 0.85)    the knee       sole (0, -0.50)
// (The mage's head is 0.82 x 1.10 with its beard, pivot (0.50, 0.31); the soldier's parts are
// broader inside the same frames.)
//
// Assembly: the root is the fighter's position; torso and both thighs hang from the root at
// the hip (0, 0.30) (thighs at x -0.03 and +0.03), everything else from the joints above.
// Standing, the soles are at root y -0.64 and the top of the head at about +1.56: 2.2 units
// tall, so the player's stand (-6.57, -3.66) puts the soles on kGroundY. FighterRig() holds
// these numbers with each look's rest pose and drawing order; the contact sheet assembles
// every fighter from it.
//
// Slots (children with no picture until an item is set):
//   weapon: forearm_front at the grip, rotated -90 (the item's up is the forearm's +x).
//   shield: archers under the bow arm, on forearm_front at (-0.22, -0.1), rotated -90; the
//           mage and the soldier on forearm_back at (0, -0.17), rotated -90.
//   hat:    head at the skull centre (0.04, 0.33).      armour, cloak: torso at (0, 0).
// On the enemies the slots set flipX. The player turns towards the aim by rotating both upper
// arms about the shoulder: in the rest pose the bow arm points along +x.

enum class Look { player, archer_1, archer_2, archer_3, mage, soldier };
inline constexpr std::array<Look, 6> kLooks{Look::player,   Look::archer_1, Look::archer_2,
                                            Look::archer_3, Look::mage,     Look::soldier};
const char* ToString(Look look);

struct RigPart {
  std::string name;    // unique in the rig: torso, head, thigh_back, slot_weapon, ...
  std::string sprite;  // empty for a slot
  std::string parent;  // empty: the fighter's root
  Vec2 at;             // pivot position in the parent's local space
  float rotation;      // rest pose, degrees counter-clockwise
  int order;           // drawing order within the fighter
  bool flipX = false;  // item slots of left-facing fighters
};

struct Rig {
  Look look;
  bool facesRight;
  float height;  // soles to the top of the head
  std::vector<RigPart> parts;
};

// The assembled rest pose of a look (archers aiming, the others standing ready).
const Rig& FighterRig(Look look);

// Colours of floating text over the battle: the letters, a light ring round them and a dark
// edge round that, so that one of the three stands out from whatever is behind (a red number
// over a red coat has the ring, over the sky the edge).
struct TextStyle {
  Color fill, ring, outline;
};
inline constexpr TextStyle kDamageText{Hex(0xff4a3a), Hex(0xfff6e8), Hex(0x2a1a22)};
inline constexpr TextStyle kScoreText{Hex(0xffd84a), Hex(0xfff6e8), Hex(0x2a1a22)};
inline constexpr TextStyle kHealText{Hex(0x7cf07a), Hex(0xf4fff0), Hex(0x1a2a1a)};

}  // namespace content::art
