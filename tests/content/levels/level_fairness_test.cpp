// The designed levels are fair to an archer with the starting gear: every enemy can be hit
// from the player's stand with a drag the aim allows, along an arc that stays in view and
// clear of the raised ground; each stands, with its health bar, in view, clear of the HUD, of
// the player and of the others, wherever its patrol takes it and wherever a mage jumps to; no
// single hit of any of them kills the starting archer; and each wears only what its kind may
// carry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "combat/fighters/field_room.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "content/fighters/fighters.h"
#include "content/levels/level_arcs.h"
#include "content/levels/level_design.h"
#include "engine/core/random.h"
#include "flow/game_math.h"
#include "progression/catalogue.h"

using namespace engine;
using namespace TheEnumManager;
using content::levels::EnemyDesign;
using content::levels::LevelDesign;
namespace art = content::art;
using namespace level_arcs;

namespace {

constexpr float kViewHalfWidth = 12.45f;
constexpr float kBossScale = 1.5f;
// The nearest a soldier comes: it stops 2 to 3 units in front of the player.
constexpr float kSoldiersStop = kStand.x + 2.0f;
// A walking soldier may pass behind raised ground, but it can be hit on most of its way and
// on all of the last stretch before it strikes.
constexpr float kSoldiersLastStretch = 1.0f;
constexpr float kSoldiersShareInReach = 0.75f;

// One enemy of a level where it stands (a soldier: at one point of its walk; a patrolling
// archer: at one point of its path).
struct Standing {
  const EnemyDesign* design;
  KIND_OF_CHARACTER kind;
  Vec2 root;
  float scale;
  bool raised;        // on raised ground (archers and mages)
  bool start = true;  // where it comes in (not a later point of its path)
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
  // The path an archer's template walks ("Characters/enemy_archer_1/square"); none when it
  // stands still. An archer of the plain template takes any style: each of them is walked.
  static std::vector<std::vector<Vec2>> PathsOf(const std::string& body) {
    using Style = EnemyArcher::ARCHER_MOVE_STYLE;
    std::vector<std::vector<Vec2>> out;
    for (Style style : TheEnumManager::AllValues<Style>()) {
      const std::string suffix = "/" + std::string(TheEnumManager::ToString(style));
      if (body.ends_with(suffix)) return {content::fighters::PathOf(style)};
      if (body.find('/', std::string_view("Characters/").size()) == std::string::npos)
        out.push_back(content::fighters::PathOf(style));
    }
    return out;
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
        if (kind->eKindOfCharacter != KIND_OF_CHARACTER::enemy_archer) continue;
        for (const std::vector<Vec2>& path : PathsOf(e.strTemplate))
          for (Vec2 p : path)
            out.push_back({&e, kind->eKindOfCharacter, *e.vStartingPos + p, scale, true, false});
      }
    }
    return out;
  }

  std::vector<LevelDesign> designs_;
  Catalogue catalogue_;
};

TEST_F(LevelFairnessTest, EveryEnemyCanBeHitFromTheStandAlongAnArcInView) {
  Aim aim = PlayersAim();
  EXPECT_NEAR(aim.minSpeed, 5.88f, 1e-3f);
  EXPECT_NEAR(aim.maxSpeed, 35.8f, 1e-3f);
  for (const LevelDesign& d : designs_) {
    std::vector<Standing> standing = StandingsOf(d);
    std::map<const EnemyDesign*, std::pair<int, int>> walks;  // hittable, of samples
    for (const Standing& s : standing) {
      Target target = TargetOf(LookOf(s.kind, s.design->strTemplate), s.root, s.scale);
      // In the way: every raised ground, and the others who stand still.
      Obstacles in;
      for (const Standing& o : standing) {
        if (!o.raised) continue;
        in.grounds.push_back(GroundUnder(o.root, o.scale));
        if (o.design != s.design) in.bodies.push_back(BodyOf(o.root, o.scale));
      }
      bool fair = FairShot(aim, target, in).has_value();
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
struct Area {
  Vec2 lo, hi;
  bool Overlaps(const Area& o, float margin = 0.0f) const {
    return lo.x < o.hi.x + margin && o.lo.x < hi.x + margin && lo.y < o.hi.y + margin &&
           o.lo.y < hi.y + margin;
  }
};
const Area kHud[] = {{{-kViewHalfWidth, 4.35f}, {-5.5f, kViewTop}},
                     {{-kViewHalfWidth, 5.0f}, {kViewHalfWidth, kViewTop}}};

// A raised enemy with its bow, head, the health bar over it (2.05 above the root, 0.12 tall)
// and the ground under it.
Area Extent(Vec2 root, float k) {
  return {root + Vec2{-1.25f, -0.64f - 1.2f} * k, root + Vec2{1.25f, 2.05f + 0.06f} * k};
}
Area Extent(const Standing& s) { return Extent(s.root, s.scale); }

TEST_F(LevelFairnessTest, EveryEnemyStandsInViewClearOfTheHudThePlayerAndTheOthers) {
  const Area player{kStand + Vec2{-0.6f, -0.64f}, kStand + Vec2{1.4f, 1.6f}};
  // A soldier stops 2 to 3 units in front of the player.
  const Area soldiersStop{{kStand.x + 1.4f, kStand.y - 0.64f}, {kStand.x + 3.8f, kStand.y + 1.6f}};
  for (const LevelDesign& d : designs_) {
    std::vector<Standing> raised;
    for (const Standing& s : StandingsOf(d))
      if (s.raised) raised.push_back(s);
    // Every one of them may be on the field at once.
    EXPECT_LE(d.enemies.size(), 8u) << "level " << d.iLevel;
    for (size_t i = 0; i < raised.size(); ++i) {
      const Standing& s = raised[i];
      Area e = Extent(s);
      std::string name = s.Name(d.iLevel);
      EXPECT_GE(e.lo.x, -kViewHalfWidth + 0.3f) << name;
      EXPECT_LE(e.hi.x, kViewHalfWidth - 0.3f) << name;
      EXPECT_GE(e.lo.y, art::kGroundY) << name << " sinks into the ground";
      for (const Area& hud : kHud) EXPECT_FALSE(e.Overlaps(hud)) << name << " is under the HUD";
      EXPECT_FALSE(e.Overlaps(player, 1.0f)) << name << " crowds the player";
      EXPECT_FALSE(e.Overlaps(soldiersStop)) << name << " is where soldiers stop";
      for (size_t j = i + 1; j < raised.size(); ++j)
        if (raised[j].design != s.design) {
          EXPECT_FALSE(e.Overlaps(Extent(raised[j]), 0.1f))
              << name << " overlaps " << raised[j].Name(d.iLevel);
        }
      // Within the area the kind's own rules place it in, so a designed level looks like the
      // game's others.
      if (!s.start) continue;
      EXPECT_GE(s.root.x, -4.2f) << name;
      EXPECT_LE(s.root.x, 8.0f) << name;
      EXPECT_GE(s.root.y, -1.79f) << name;
      EXPECT_LE(s.root.y, 3.0f) << name;
    }
  }
}

// A mage jumps after each of its bursts to a place drawn as its kind draws one, kept clear of
// the others standing: every jump of a designed mage lands in view, clear of the HUD, the
// player, the soldiers' stop and the others (as they stand or walk).
TEST_F(LevelFairnessTest, EveryJumpOfAMageLandsInViewClearOfTheHudThePlayerAndTheOthers) {
  const Area player{kStand + Vec2{-0.6f, -0.64f}, kStand + Vec2{1.4f, 1.6f}};
  const Area soldiersStop{{kStand.x + 1.4f, kStand.y - 0.64f}, {kStand.x + 3.8f, kStand.y + 1.6f}};
  int jumps = 0;
  for (const LevelDesign& d : designs_) {
    std::vector<Standing> standing = StandingsOf(d);
    for (const Standing& mage : standing) {
      if (mage.kind != KIND_OF_CHARACTER::enemy_magic || !mage.start) continue;
      // The others, all of them on the field at once.
      std::vector<field_room::Area> taken;
      std::vector<Area> others;
      for (const Standing& o : standing)
        if (o.raised && o.design != mage.design) {
          Area a = Extent(o);
          taken.push_back({a.lo, a.hi});
          others.push_back(a);
        }
      engine::Random::Seed(static_cast<uint32_t>(d.iLevel));
      for (int jump = 0; jump < 200; ++jump) {
        const Vec2 to = field_room::ClearPlace(
            field_room::AnyRaisedPlace, field_room::AnyRaisedPlace,
            [&](Vec2 p) { return field_room::Standing(p, mage.scale); }, taken);
        const Area e = Extent(to, mage.scale);
        std::ostringstream name;
        name << mage.Name(d.iLevel) << " jumping to (" << to.x << ", " << to.y << ")";
        ++jumps;
        EXPECT_GE(e.lo.x, -kViewHalfWidth + 0.3f) << name.str();
        EXPECT_LE(e.hi.x, kViewHalfWidth - 0.3f) << name.str();
        EXPECT_GE(e.lo.y, art::kGroundY) << name.str();
        for (const Area& hud : kHud)
          EXPECT_FALSE(e.Overlaps(hud)) << name.str() << ": under the HUD";
        EXPECT_FALSE(e.Overlaps(player, 1.0f)) << name.str() << ": crowds the player";
        EXPECT_FALSE(e.Overlaps(soldiersStop)) << name.str() << ": where soldiers stop";
        for (const Area& o : others) EXPECT_FALSE(e.Overlaps(o)) << name.str() << ": on another";
      }
    }
  }
  EXPECT_GE(jumps, 200);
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
