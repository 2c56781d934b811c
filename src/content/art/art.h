#pragma once
// The battle's art, drawn by code. Everything small is drawn once at start-up by RegisterArt();
// the big backgrounds are drawn the first time EnsureBackground() asks for one.
//
// Conventions for every picture
// - Sizes are in world units; the camera shows 24.9 x 14 units, the fighters' ground line is
//   y = -4.3 (kGroundY). Pictures that are held, worn or flipped have their pivot centred in x,
//   so SpriteRenderer::flipX mirrors them in place.
// - Light comes from the upper left of every picture; outlines are one dark ink (kInk).
// - Names below are sprite names for engine::Sprites::Find.
//
// Item pictures (eager) -- the names the catalogue uses, plus the arrows:
//   Items/weapon_defaul, Items/weapon_2 .. Items/weapon_14   bows, growing in grandeur.
//       Upright, string on the left (-x), belly to the right; pivot = the grip (centre of the
//       image). 1.30 units tall (defaul) up to 1.62 (weapon_14); 100 px a unit.
//   Items/soldier_weapon_1 .. _7   club, axe, sword, mace, battle axe, war hammer, flame sword.
//       Upright (blade up), pivot = the grip; 0.9 to 1.45 units tall.
//   Items/fireball_yellow, _blue, _freeze, _boss   icons of the mage's fireballs, 0.9 x 0.9.
//   Items/hat_1 .. hat_8     pivot = the centre of the skull they sit on (see the head slot).
//   Items/shield_1 .. _8     face-on, upright, pivot = the centre; 0.70 to 0.95 units tall.
//   Items/armor_1 .. _6      shop icons of the armours (armour over its cloak), 1.0 x 1.0.
//   Outfits/armor_N          worn over the torso: same frame as the torso sprite (pivot at the
//                            hip); place it at the torso's origin, drawn just above the torso.
//   Outfits/cloak_N          worn behind the torso, same frame (pivot at the hip).
//   Items/support_supper_arrow, _freeze, _more_hp, _shield   round badges, 1.0 x 1.0.
//   UI/logo                  the title crest, 6.0 x 3.6 units (pivot centre).
//   Arrows/<weapon>          one arrow per bow (Arrows/weapon_defaul .. Arrows/weapon_14):
//       points along local +y (the game turns it by atan2 - 90), 0.16 wide and 1.1 long, pivot at
//       the middle; the tip is at local (0, +0.55) (kArrowTip), the nock at (0, -0.55).
//   Fireballs/<kind>/core, Fireballs/<kind>/glow, Fireballs/<kind>/flame_0 .. flame_3
//       kind = yellow, blue, freeze, boss. The core is a bright ball (0.5 across, 0.8 for the
//       boss); the glow a soft halo to pulse behind it (1.3 across, 2.0 for the boss); the flame
//       frames a tail trailing along -y from the core (flying along +y like the arrows), to
//       cycle at about 12 frames a second. All pivots at the ball's centre.
//
// Fighters (eager): see Look, FighterRig() and the part table at the end of this file.
// HUD and battle pieces (eager): see the Hud/ list at the end of this file.
// Backgrounds (lazy): see EnsureBackground().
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
// offset times 1 - parallax). Draw in `order`. The sky is opaque; the others have clear tops.
// The near layer's flat ground top is at kGroundY over the whole width.
// Each background also has a ground piece for enemies standing on raised ground on the right,
// "Bgs/bg_N/platform": 2.2 units wide, pivot at the middle of its top surface (place it under
// the fighter's soles: at the fighter's root position minus (0, 0.64)).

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
// Sprite names: "Fighters/<look>/<part>", look = player, archer_1, archer_2, archer_3, mage,
// soldier; parts: head, torso, upper_arm, forearm_front, forearm_back, thigh, shin (the mage
// also has "Fighters/mage/staff", the picture its weapon slot keeps).
// The player faces right; the enemies face left (their sprites are drawn facing left already).
//
// Every limb sprite hangs straight down from its pivot at rest (local -y). Right-facing part
// frames (enemies: negate every x and every rotation):
//
//  part           size (w x h)   pivot (joint)       attaches to           child joints (local)
//  torso          0.62 x 0.94    hip                 root (0, 0.30)        neck (0.03, 0.62),
//                                                                          shoulder (0, 0.52)
//  head           0.82 x 0.82    neck                torso neck            skull centre (0.04,
//                                                                          0.33), the hat slot
//  upper_arm      0.24 x 0.56    shoulder            torso shoulder        elbow (0, -0.34)
//  forearm_front  0.26 x 0.58    elbow               upper arm elbow       grip (0, -0.36): the
//                                                                          weapon slot; shield
//                                                                          slot (0, -0.17)
//  forearm_back   0.26 x 0.58    elbow               upper arm elbow       hand (0, -0.36)
//  thigh          0.30 x 0.70    hip                 root (0, 0.30)        knee (0, -0.44)
//  shin           0.42 x 0.68    knee                thigh knee            sole (0, -0.50)
//
// Standing, the soles are at root y -0.64 and the top of the head at +1.56: 2.2 units tall.
// Place the root at the fighter's position (the player's stand (-6.57, -3.66) puts the soles on
// kGroundY). The soldier's parts are a little broader but use the same joints.
//
// Slots (children, no sprite of their own until an item is set):
//   weapon: forearm_front at the grip, rotated -90 degrees (the item's up is the forearm's +x).
//   shield: the archers wear it on forearm_front at (0, -0.17), rotated -90; the mage and the
//           soldier on forearm_back at (0, -0.17), rotated -90.
//   hat:    head at the skull centre (0.04, 0.33), no rotation.
//   armour, cloak: torso at (0, 0), no rotation.
// On the enemies the item slots set flipX (item pictures face right).
// The player turns its body towards the aim: rotate both upper arms about the shoulder (their
// rest pose below points the bow arm along +x).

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

// ---------------------------------------------------------------------------------------------
// HUD and battle pieces (eager). Screen pieces are drawn at 100 px a unit like the rest; the
// sliced ones carry their 9-slice borders.
//
//   Hud/bar_frame        3.2 x 0.5, sliced (border 24 px): the frame of the player's bars
//   Hud/bar_back         3.0 x 0.34, sliced (16 px): the empty groove inside the frame
//   Hud/bar_health, Hud/bar_shield, Hud/bar_hat   3.0 x 0.34 fills, sliced (16 px) or Filled
//   Hud/icon_health, Hud/icon_shield, Hud/icon_hat   0.6 x 0.6 icons for the bars' left ends
//   Hud/enemy_bar_frame  1.0 x 0.16 (world), pivot centre; Hud/enemy_bar_boss the boss's
//   Hud/enemy_bar_fill   0.92 x 0.09, pivot at its left middle (0, 0.5): scale x by the health
//                        fraction; place it at the frame's local (-0.46, 0)
//   Hud/pause            1.0 x 1.0 round button; Hud/button (sliced 30 px) 2.4 x 1.0
//   Hud/headshot         4.2 x 1.3 banner with the word HEADSHOT!
//   Hud/dot              0.22 x 0.22 trajectory dot (white, tint it)
//   Hud/coin             0.5 x 0.5 coin
//   Hud/item_badge       0.9 x 0.5 backing for the durability indicator (sliced 20 px)
//   Fx/ice_block         1.6 x 2.6 the block of ice over a frozen fighter, pivot at its bottom
//   Fx/puff              1.0 x 1.0 smoke puff; Fx/blood 0.3 x 0.3 drop; Fx/spark 0.5 star
//   Fx/bubble            2.8 x 2.8 the shield support's bubble; Fx/ring 1.0 glow ring
// Floating text (the damage "-20" and score pop-ups) is engine text in kDamageText's colours.

struct TextStyle {
  Color fill, outline;
  float outlineWidth;  // in text pixels at 1080p
};
inline constexpr TextStyle kDamageText{Hex(0xff4a3a), Hex(0x2a1a22), 3.0f};
inline constexpr TextStyle kScoreText{Hex(0xffd84a), Hex(0x2a1a22), 3.0f};
inline constexpr TextStyle kHealText{Hex(0x7cf07a), Hex(0x1a2a1a), 3.0f};

}  // namespace content::art
