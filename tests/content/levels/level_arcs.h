#pragma once
// The player's shots as geometry: where the bow looses from, how an arrow flies, what it must
// touch to hit a fighter standing in its rest pose, what raised ground is in the way, and a
// shot that hits with room to spare. The numbers are the game's own: the drag's speeds and
// gravity from the aiming code, the fighters' rigs from the art, the raised ground's outline.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/aiming/player_input.h"
#include "combat/aiming/trajectory_path.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "flow/game_math.h"

namespace level_arcs {

using engine::Vec2;
namespace art = content::art;

inline constexpr Vec2 kStand = GameMath::MAIN_CHARACTER_POS;
inline constexpr float kViewTop = 7.0f;
inline constexpr float kDeg = 0.017453292f;

// Where each part of a rig's rest pose stands, for a fighter at root, scaled about it.
struct Pose {
  Vec2 at;
  float rotation;
};
inline std::map<std::string, Pose> PoseOf(const art::Rig& rig, Vec2 root, float scale) {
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

inline art::Look LookOf(TheEnumManager::KIND_OF_CHARACTER kind, const std::string& body) {
  if (kind == TheEnumManager::KIND_OF_CHARACTER::enemy_magic) return art::Look::mage;
  if (kind == TheEnumManager::KIND_OF_CHARACTER::enemy_soldier) return art::Look::soldier;
  if (body.find("enemy_archer_2") != std::string::npos) return art::Look::archer_2;
  if (body.find("enemy_archer_3") != std::string::npos) return art::Look::archer_3;
  return art::Look::archer_1;
}

inline Target TargetOf(art::Look look, Vec2 root, float scale) {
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
inline Ground GroundUnder(Vec2 root, float scale) {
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

// The player's shots: any angle ahead of the archer, at the speeds the drag gives.
struct Aim {
  float minSpeed, maxSpeed, gravity;
  float lifetime = 3.0f;  // an arrow ends 3 s after it was shot
  // The arrow leaves along the line from the archer's root to the finger; the upper body
  // turns about the shoulder towards the finger, and the bow's grip, 0.7 out from the
  // shoulder, looses it. The finger rests this far out along the aim.
  static constexpr float kReach = 3.0f;
  static constexpr Vec2 kShoulder{0.0f, 0.82f};
  static constexpr float kGrip = 0.7f;
  static Vec2 Finger(float angle) { return kStand + Vec2::FromAngleDeg(angle) * kReach; }
  static Vec2 LaunchPoint(float angle) {
    Vec2 shoulder = kStand + kShoulder;
    return shoulder + (Finger(angle) - shoulder).Normalized() * kGrip;
  }
};

inline Aim PlayersAim() {
  PlayerInput input;
  TrajectoryPath path;
  auto speed = [&](float d) { return input._minForce + d * input._maxForce / input._minForce; };
  return {speed(0.2f), speed(input._maxDistance), path._g};
}

// What stands in an arrow's way: raised ground, and the bodies of the other enemies (an
// enemy must not hide behind another).
struct Box {
  Vec2 lo, hi;
  bool Contains(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};
struct Obstacles {
  std::vector<Ground> grounds;
  std::vector<Box> bodies;
  bool Contain(Vec2 p) const {
    for (const Ground& g : grounds)
      if (g.Contains(p)) return true;
    for (const Box& b : bodies)
      if (b.Contains(p)) return true;
    return false;
  }
};
// A standing fighter's body parts, the bow arm reaching towards the player included.
inline Box BodyOf(Vec2 root, float scale) {
  return {root + Vec2{-0.75f, -0.64f} * scale, root + Vec2{0.45f, 1.56f} * scale};
}

// Flies a shot: true when the arrow's tip touches the target before the ground, something in
// the way, the field's right end or the top of the view, within the arrow's life.
inline bool Flies(const Aim& aim, float angle, float speed, const Target& target,
                  const Obstacles& in) {
  Vec2 from = aim.LaunchPoint(angle);
  Vec2 v{std::cos(angle * kDeg) * speed, std::sin(angle * kDeg) * speed};
  const float tipLength = art::kArrowTip.y;
  const float dt = 1.0f / 600.0f;
  for (float t = dt; t <= aim.lifetime; t += dt) {
    Vec2 centre{from.x + v.x * t, from.y + v.y * t - 0.5f * aim.gravity * t * t};
    Vec2 tip = centre + Vec2{v.x, v.y - aim.gravity * t}.Normalized() * tipLength;
    if (target.Hit(tip)) return true;
    if (tip.y < art::kGroundY || tip.x > 12.0f || tip.y > kViewTop) return false;
    if (in.Contain(tip)) return false;
  }
  return false;
}

// A shot that hits with room to spare: the same drag a little longer or shorter, the aim a
// little higher or lower, hit too. Answers the angle and the speed.
inline std::optional<std::pair<float, float>> FairShot(const Aim& aim, const Target& target,
                                                       const Obstacles& in) {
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
        fair = fair && Flies(aim, a, s, target, in);
      if (fair) return std::pair{angle, speed};
    }
  }
  return std::nullopt;
}

}  // namespace level_arcs
