// The designed levels are fair to an archer with the starting gear: every enemy can be hit
// from the player's stand with a drag the aim allows, along an arc that stays in view and
// clear of the raised ground; each stands in view, clear of the HUD, of the player and of the
// others; no single hit of any of them kills the starting archer; and each wears only what
// its kind may carry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "combat/aiming/player_input.h"
#include "combat/aiming/trajectory_path.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "content/levels/level_design.h"
#include "flow/game_math.h"
#include "progression/catalogue.h"

using namespace engine;
using namespace TheEnumManager;
using content::levels::EnemyDesign;
using content::levels::LevelDesign;
namespace art = content::art;

namespace {

constexpr float kDeg = 0.017453292f;
constexpr Vec2 kStand = GameMath::MAIN_CHARACTER_POS;
constexpr float kViewHalfWidth = 12.45f, kViewTop = 7.0f;
constexpr float kBossScale = 1.5f;
// The nearest a soldier comes: it stops 2 to 3 units in front of the player.
constexpr float kSoldiersStop = kStand.x + 2.0f;
// A walking soldier may pass behind raised ground, but it can be hit on most of its way and
// on all of the last stretch before it strikes.
constexpr float kSoldiersLastStretch = 1.0f;
constexpr float kSoldiersShareInReach = 0.75f;

// Where each part of a rig's rest pose stands, for a fighter at root, scaled about it.
struct Pose {
  Vec2 at;
  float rotation;
};
std::map<std::string, Pose> PoseOf(const art::Rig& rig, Vec2 root, float scale) {
  std::map<std::string, Pose> out;
  for (const art::RigPart& p : rig.parts) {  // parents come first
    Pose parent = p.parent.empty() ? Pose{root, 0.0f} : out.at(p.parent);
    out[p.name] = {parent.at + (p.at * scale).Rotated(parent.rotation),
                   parent.rotation + p.rotation};
  }
  return out;
}

// What a player's arrow must touch to hit a fighter: its skull and its torso.
struct Target {
  Vec2 skull;
  float skullRadius;
  Vec2 torsoLo, torsoHi;
  bool Hit(Vec2 p) const {
    return (p - skull).Length() <= skullRadius ||
           (p.x >= torsoLo.x && p.x <= torsoHi.x && p.y >= torsoLo.y && p.y <= torsoHi.y);
  }
};

art::Look LookOf(KIND_OF_CHARACTER kind, const std::string& body) {
  if (kind == KIND_OF_CHARACTER::enemy_magic) return art::Look::mage;
  if (kind == KIND_OF_CHARACTER::enemy_soldier) return art::Look::soldier;
  if (body.find("enemy_archer_2") != std::string::npos) return art::Look::archer_2;
  if (body.find("enemy_archer_3") != std::string::npos) return art::Look::archer_3;
  return art::Look::archer_1;
}

Target TargetOf(art::Look look, Vec2 root, float scale) {
  const art::Rig& rig = art::FighterRig(look);
  auto pose = PoseOf(rig, root, scale);
  Pose head = pose.at("head");
  Vec2 skullLocal{rig.facesRight ? 0.04f : -0.04f, 0.33f};
  Pose hip = pose.at("torso");
  // A little inside the pictures: a fair hit is one that plainly lands.
  return {head.at + (skullLocal * scale).Rotated(head.rotation), 0.25f * scale,
          hip.at + Vec2{-0.24f, -0.15f} * scale, hip.at + Vec2{0.24f, 0.7f} * scale};
}

// The raised ground under a fighter, as its collider lies.
struct Ground {
  std::vector<Vec2> outline;
  Vec2 lo, hi;
  bool Contains(Vec2 p) const {
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      Vec2 a = outline[i], b = outline[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    }
    return in;
  }
};
Ground GroundUnder(Vec2 root, float scale) {
  Ground g{{}, {1e9f, 1e9f}, {-1e9f, -1e9f}};
  Vec2 top = root + content::background::kEnemyGroundOffset * scale;
  for (Vec2 p : content::background::kEnemyGroundOutline) {
    Vec2 w = top + p * scale;
    g.outline.push_back(w);
    g.lo = {std::min(g.lo.x, w.x), std::min(g.lo.y, w.y)};
    g.hi = {std::max(g.hi.x, w.x), std::max(g.hi.y, w.y)};
  }
  return g;
}

// One enemy of a level where it stands (a soldier: at one point of its walk).
struct Standing {
  const EnemyDesign* design;
  KIND_OF_CHARACTER kind;
  Vec2 root;
  float scale;
  bool raised;  // on raised ground (archers and mages)
  std::string Name(int level) const {
    std::ostringstream s;
    s << "level " << level << ", " << design->strTemplate << " at (" << root.x << ", " << root.y
      << ")";
    return s.str();
  }
};

class LevelFairnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> problems;
    designs_ = content::levels::LoadLevelDesigns(&problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(designs_.empty());
    CatalogueLoad load = LoadCatalogue(CatalogueFolder());
    ASSERT_TRUE(load.catalogue) << load.error;
    catalogue_ = std::move(*load.catalogue);
  }

  // The kind whose body a template is: one of the catalogue's, or an archer's in one of its
  // move styles ("Characters/enemy_archer_1/no_move").
  const CharacterData* KindOf(const std::string& body) const {
    for (const CharacterData& c : catalogue_.characters)
      for (const std::string& p : c.LIST_PREFAB)
        if (!c.IsPlayer() && (body == p || body.starts_with(p + "/"))) return &c;
    return nullptr;
  }
  const WeaponData* Weapon(WEAPON w) const {
    for (const WeaponData& d : catalogue_.weapons)
      if (d.eWeapon == w) return &d;
    return nullptr;
  }
  const HatData* Hat(HAT h) const {
    for (const HatData& d : catalogue_.hats)
      if (d.eHat == h) return &d;
    return nullptr;
  }

  // Where the level's enemies stand: archers and mages at their designed places, a soldier
  // at points of its walk from the right edge to the player.
  std::vector<Standing> StandingsOf(const LevelDesign& d) const {
    std::vector<Standing> out;
    for (size_t i = 0; i < d.enemies.size(); ++i) {
      const EnemyDesign& e = d.enemies[i];
      const CharacterData* kind = KindOf(e.strTemplate);
      if (!kind) continue;  // checked by its own test
      bool boss = GameMath::IsBossLevel(d.iLevel) && i + 1 == d.enemies.size();
      float scale = boss ? kBossScale : 1.0f;
      if (kind->eKindOfCharacter == KIND_OF_CHARACTER::enemy_soldier) {
        for (float x = 9.5f; x >= kSoldiersStop; x -= 0.5f)
          out.push_back({&e, kind->eKindOfCharacter, {x, kStand.y}, scale, false});
      } else if (e.vStartingPos) {
        out.push_back({&e, kind->eKindOfCharacter, *e.vStartingPos, scale, true});
      }
    }
    return out;
  }

  std::vector<LevelDesign> designs_;
  Catalogue catalogue_;
};

// The player's shots: any angle ahead of the archer, at the speeds the drag gives.
struct Aim {
  float minSpeed, maxSpeed, gravity;
  float lifetime = 3.0f;  // an arrow ends 3 s after it was shot
  // The bow: the arms turn about the shoulder towards the aim, the grip 0.7 along it.
  Vec2 LaunchPoint(float angle) const {
    return kStand + Vec2{0.0f, 0.82f} + Vec2::FromAngleDeg(angle) * 0.7f;
  }
};

Aim PlayersAim() {
  PlayerInput input;
  TrajectoryPath path;
  auto speed = [&](float d) { return input._minForce + d * input._maxForce / input._minForce; };
  return {speed(0.2f), speed(input._maxDistance), path._g};
}

// Flies a shot: true when it touches the target before the ground, a raised ground, the
// field's right end or the top of the view, within the arrow's life.
bool Flies(const Aim& aim, float angle, float speed, const Target& target,
           const std::vector<Ground>& grounds) {
  Vec2 from = aim.LaunchPoint(angle);
  Vec2 v{std::cos(angle * kDeg) * speed, std::sin(angle * kDeg) * speed};
  const float dt = 1.0f / 600.0f;
  for (float t = dt; t <= aim.lifetime; t += dt) {
    Vec2 p{from.x + v.x * t, from.y + v.y * t - 0.5f * aim.gravity * t * t};
    if (target.Hit(p)) return true;
    if (p.y < art::kGroundY || p.x > 12.0f || p.y > kViewTop) return false;
    for (const Ground& g : grounds)
      if (g.Contains(p)) return false;
  }
  return false;
}

// A shot that hits with room to spare: the same drag a little longer or shorter, the aim a
// little higher or lower, hit too.
std::optional<std::pair<float, float>> FairShot(const Aim& aim, const Target& target,
                                                const std::vector<Ground>& grounds) {
  const float dA = 0.6f, dV = 0.25f;
  for (float angle = -60.0f; angle <= 85.0f; angle += 0.5f) {
    Vec2 from = aim.LaunchPoint(angle);
    for (Vec2 aimAt : {target.skull, (target.torsoLo + target.torsoHi) * 0.5f}) {
      Vec2 d = aimAt - from;
      float c = std::cos(angle * kDeg);
      float lift = d.x * std::tan(angle * kDeg) - d.y;
      if (d.x <= 0 || lift <= 0) continue;
      float speed = std::sqrt(aim.gravity * d.x * d.x / (2 * c * c * lift));
      if (speed - dV < aim.minSpeed || speed + dV > aim.maxSpeed) continue;
      bool fair = true;
      for (auto [a, s] : {std::pair{angle, speed},
                          {angle - dA, speed},
                          {angle + dA, speed},
                          {angle, speed - dV},
                          {angle, speed + dV}})
        fair = fair && Flies(aim, a, s, target, grounds);
      if (fair) return std::pair{angle, speed};
    }
  }
  return std::nullopt;
}

TEST_F(LevelFairnessTest, EveryEnemyCanBeHitFromTheStandAlongAnArcInView) {
  Aim aim = PlayersAim();
  EXPECT_NEAR(aim.minSpeed, 5.88f, 1e-3f);
  EXPECT_NEAR(aim.maxSpeed, 35.8f, 1e-3f);
  for (const LevelDesign& d : designs_) {
    std::vector<Standing> standing = StandingsOf(d);
    std::vector<Ground> grounds;
    for (const Standing& s : standing)
      if (s.raised) grounds.push_back(GroundUnder(s.root, s.scale));
    std::map<const EnemyDesign*, std::pair<int, int>> walks;  // hittable, of samples
    for (const Standing& s : standing) {
      Target target = TargetOf(LookOf(s.kind, s.design->strTemplate), s.root, s.scale);
      bool fair = FairShot(aim, target, grounds).has_value();
      if (s.raised) {
        EXPECT_TRUE(fair) << s.Name(d.iLevel) << " cannot be hit fairly";
        continue;
      }
      if (s.root.x <= kSoldiersLastStretch) {
        EXPECT_TRUE(fair) << s.Name(d.iLevel) << " cannot be hit fairly as it comes close";
      }
      walks[s.design].first += fair;
      walks[s.design].second += 1;
    }
    for (auto [soldier, reach] : walks)
      EXPECT_GE(reach.first, kSoldiersShareInReach * reach.second)
          << "level " << d.iLevel << ": a soldier is out of reach on most of its way";
  }
}

// What the HUD covers, in world units: the player's bars at the top left, the level label,
// enemy bar, score and pause button along the top.
struct Box {
  Vec2 lo, hi;
  bool Overlaps(const Box& o, float margin = 0.0f) const {
    return lo.x < o.hi.x + margin && o.lo.x < hi.x + margin && lo.y < o.hi.y + margin &&
           o.lo.y < hi.y + margin;
  }
};
const Box kHud[] = {{{-kViewHalfWidth, 4.35f}, {-5.5f, kViewTop}},
                    {{-kViewHalfWidth, 5.0f}, {kViewHalfWidth, kViewTop}}};

// A raised enemy with its bow, head and the ground under it.
Box Extent(const Standing& s) {
  float k = s.scale;
  Box b{s.root + Vec2{-1.25f, -0.64f - 1.2f} * k, s.root + Vec2{1.25f, 1.6f} * k};
  return b;
}

TEST_F(LevelFairnessTest, EveryEnemyStandsInViewClearOfTheHudThePlayerAndTheOthers) {
  const Box player{kStand + Vec2{-0.6f, -0.64f}, kStand + Vec2{1.4f, 1.6f}};
  // A soldier stops 2 to 3 units in front of the player.
  const Box soldiersStop{{kStand.x + 1.4f, kStand.y - 0.64f}, {kStand.x + 3.8f, kStand.y + 1.6f}};
  for (const LevelDesign& d : designs_) {
    std::vector<Standing> raised;
    for (const Standing& s : StandingsOf(d))
      if (s.raised) raised.push_back(s);
    // Every one of them may be on the field at once.
    EXPECT_LE(d.enemies.size(), 8u) << "level " << d.iLevel;
    for (size_t i = 0; i < raised.size(); ++i) {
      const Standing& s = raised[i];
      Box e = Extent(s);
      std::string name = s.Name(d.iLevel);
      EXPECT_GE(e.lo.x, -kViewHalfWidth + 0.3f) << name;
      EXPECT_LE(e.hi.x, kViewHalfWidth - 0.3f) << name;
      EXPECT_GE(e.lo.y, art::kGroundY) << name << " sinks into the ground";
      for (const Box& hud : kHud) EXPECT_FALSE(e.Overlaps(hud)) << name << " is under the HUD";
      EXPECT_FALSE(e.Overlaps(player, 1.0f)) << name << " crowds the player";
      EXPECT_FALSE(e.Overlaps(soldiersStop)) << name << " is where soldiers stop";
      for (size_t j = i + 1; j < raised.size(); ++j)
        EXPECT_FALSE(e.Overlaps(Extent(raised[j]), 0.1f))
            << name << " overlaps " << raised[j].Name(d.iLevel);
      // Within the area the kind's own rules place it in, so a designed level looks like the
      // game's others.
      EXPECT_GE(s.root.x, -4.2f) << name;
      EXPECT_LE(s.root.x, 8.0f) << name;
      EXPECT_GE(s.root.y, -1.79f) << name;
      EXPECT_LE(s.root.y, 3.0f) << name;
    }
  }
}

TEST_F(LevelFairnessTest, NoSingleHitKillsAStartingArcherAndEveryItemFitsItsKind) {
  const CharacterData* player = nullptr;
  for (const CharacterData& c : catalogue_.characters)
    if (c.IsPlayer()) player = &c;
  ASSERT_NE(player, nullptr);
  const int startingHp = player->BASE_HP(1, GAME_MODE::campain);  // no hat, no armour yet
  for (const LevelDesign& d : designs_) {
    for (size_t i = 0; i < d.enemies.size(); ++i) {
      const EnemyDesign& e = d.enemies[i];
      std::string name = "level " + std::to_string(d.iLevel) + ", " + e.strTemplate;
      const CharacterData* kind = KindOf(e.strTemplate);
      ASSERT_NE(kind, nullptr) << name << " is no enemy body of the catalogue";
      bool boss = GameMath::IsBossLevel(d.iLevel) && i + 1 == d.enemies.size();
      bool mage = kind->eKindOfCharacter == KIND_OF_CHARACTER::enemy_magic;
      auto listed = [](const auto& list, auto item) {
        return std::find(list.begin(), list.end(), item) != list.end();
      };
      // The weapons it may fight with: the designed one, or any of its kind's.
      std::vector<WEAPON> weapons;
      if (mage && boss)
        weapons = {WEAPON::fireball_boss};
      else if (e.eWeapon)
        weapons = {*e.eWeapon};
      else
        weapons = kind->_LIST_CONFIG_WEAPON;
      if (e.eWeapon && !(mage && boss)) {
        EXPECT_TRUE(listed(kind->_LIST_CONFIG_WEAPON, *e.eWeapon)) << name;
      }
      if (e.eHat && *e.eHat != HAT::none) {
        EXPECT_TRUE(listed(kind->LIST_CONFIG_HAT, *e.eHat)) << name;
      }
      if (e.eShield && *e.eShield != SHIELD::none) {
        EXPECT_TRUE(listed(kind->LIST_CONFIG_SHIELD, *e.eShield)) << name;
      }
      for (WEAPON w : weapons) {
        const WeaponData* weapon = Weapon(w);
        ASSERT_NE(weapon, nullptr) << name;
        int hit = weapon->DAMAGE_FOR_ENEMY(d.iLevel, GAME_MODE::campain);
        if (boss && !mage) hit = weapon->DAMAGE_FOR_BOSS(d.iLevel, GAME_MODE::campain);
        EXPECT_LT(hit, startingHp) << name << " kills with one " << ToString(w);
      }
    }
  }
}

TEST_F(LevelFairnessTest, TheFirstLevelIsAGentleStart) {
  ASSERT_EQ(designs_.front().iLevel, 1);
  const LevelDesign& first = designs_.front();
  EXPECT_LE(first.enemies.size(), 2u);
  for (const EnemyDesign& e : first.enemies) {
    const CharacterData* kind = KindOf(e.strTemplate);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->eKindOfCharacter, KIND_OF_CHARACTER::enemy_archer);
    // Bare-headed and unshielded, so the first arrow to the head is a headshot, one arrow
    // an attack, standing where they stand.
    EXPECT_EQ(e.eHat, HAT::none);
    EXPECT_EQ(e.eShield, SHIELD::none);
    EXPECT_EQ(e.bSuperEnemy, false);
    ASSERT_TRUE(e.vStartingPos);
    EXPECT_LT((*e.vStartingPos - kStand).Length(), 13.0f) << "close by";
  }
}

}  // namespace
