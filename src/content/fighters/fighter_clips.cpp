// The fighters' animation: breathing while they stand, a walk (a dash for the player's archer),
// a flinch when hit, the release of a bow, a mage's cast and a soldier's blow. Clips are
// written for a right-facing fighter as turns away from the rig's rest pose; the left-facing
// enemies play them mirrored.
#include <array>
#include <map>

#include "content/fighters/fighter_parts.h"

namespace content::fighters::detail {
using namespace engine;

namespace {

constexpr Vec2 kHip{0.0f, 0.30f};

// Keys as (time, turn from rest in degrees) for one part.
using Turns = std::vector<std::pair<float, float>>;

class Kit {
 public:
  explicit Kit(art::Look look)
      : look_(look), rig_(art::FighterRig(look)), s_(rig_.facesRight ? 1.0f : -1.0f) {}

  float Rest(const std::string& part) const {
    for (const art::RigPart& p : rig_.parts)
      if (p.name == part) return p.rotation;
    return 0.0f;  // the upper body rests at 0
  }
  // Turns of a part from its rest pose, mirrored for a left-facing fighter.
  void Turn(AnimationClip& clip, const std::string& part, const Turns& turns) const {
    std::vector<std::pair<float, float>> keys;
    for (auto [t, d] : turns) keys.push_back({t, Rest(part) + s_ * d});
    clip.Rotation(PathOf(look_, part), std::move(keys));
  }
  // The torso's place: (time, sideways forward, up) from the hip.
  void Sway(AnimationClip& clip, const std::vector<std::array<float, 3>>& keys) const {
    std::vector<Keyframe> k;
    for (const auto& [t, x, y] : keys) k.push_back({t, kHip + Vec2{s_ * x, y}});
    clip.Position("torso", std::move(k));
  }
  bool archer() const { return look_ != art::Look::mage && look_ != art::Look::soldier; }
  art::Look look() const { return look_; }

 private:
  art::Look look_;
  const art::Rig& rig_;
  float s_;
};

AnimationClip Idle(const Kit& k) {
  AnimationClip c("idle", 2.4f, true);
  k.Sway(c, {{0.0f, 0, 0}, {1.2f, 0, -0.018f}, {2.4f, 0, 0}});
  k.Turn(c, "torso", {{0.0f, 0}, {1.2f, -1.4f}, {2.4f, 0}});
  k.Turn(c, "head", {{0.0f, 0}, {1.2f, 3.0f}, {2.4f, 0}});
  if (k.archer()) {
    // The string hand holds the draw, trembling a little.
    k.Turn(c, "forearm_back", {{0.0f, 0}, {0.6f, -2.0f}, {1.2f, 0}, {1.8f, -2.0f}, {2.4f, 0}});
  } else {
    k.Turn(c, "upper_arm_front", {{0.0f, 0}, {1.2f, 3.0f}, {2.4f, 0}});
    k.Turn(c, "upper_arm_back", {{0.0f, 0}, {1.2f, -3.0f}, {2.4f, 0}});
  }
  return c;
}

AnimationClip Walk(const Kit& k) {
  // The player's archer dashes in; the others walk.
  const float L = k.look() == art::Look::player ? 0.42f : 0.8f;
  AnimationClip c("walk", L, true);
  k.Turn(c, "thigh_front", {{0, 28}, {L * 0.5f, -22}, {L, 28}});
  k.Turn(c, "thigh_back", {{0, -22}, {L * 0.5f, 28}, {L, -22}});
  k.Turn(c, "shin_front", {{0, -8}, {L * 0.5f, -10}, {L * 0.75f, -55}, {L, -8}});
  k.Turn(c, "shin_back", {{0, -10}, {L * 0.25f, -55}, {L * 0.5f, -8}, {L, -10}});
  k.Sway(c,
         {{0, 0, 0}, {L * 0.25f, 0, 0.035f}, {L * 0.5f, 0, 0}, {L * 0.75f, 0, 0.035f}, {L, 0, 0}});
  k.Turn(c, "torso", {{0, -5}, {L * 0.5f, -3}, {L, -5}});
  k.Turn(c, "head", {{0, 3}, {L, 3}});
  if (!k.archer()) {
    k.Turn(c, "upper_arm_back", {{0, 18}, {L * 0.5f, -14}, {L, 18}});
    k.Turn(c, "upper_arm_front", {{0, -8}, {L * 0.5f, 8}, {L, -8}});
  }
  return c;
}

AnimationClip Hit(const Kit& k) {
  AnimationClip c("hit", 0.35f, false);
  k.Sway(c, {{0, 0, 0}, {0.07f, -0.05f, -0.01f}, {0.35f, 0, 0}});
  k.Turn(c, "torso", {{0, 0}, {0.07f, 9}, {0.35f, 0}});
  k.Turn(c, "head", {{0, 0}, {0.06f, 15}, {0.35f, 0}});
  k.Turn(c, "upper_arm_back", {{0, 0}, {0.08f, 12}, {0.35f, 0}});
  return c;
}

// The string let go: the hand springs back, the bow arm gives a little, then the next draw.
AnimationClip Release(const Kit& k, const char* name) {
  AnimationClip c(name, 0.4f, false);
  k.Turn(c, "forearm_back", {{0, 0}, {0.05f, 95}, {0.22f, 95}, {0.4f, 0}});
  k.Turn(c, "upper_arm_back", {{0, 0}, {0.05f, -12}, {0.4f, 0}});
  k.Turn(c, "upper_arm_front", {{0, 0}, {0.05f, 5}, {0.2f, 0}});
  k.Turn(c, "torso", {{0, 0}, {0.06f, 2}, {0.3f, 0}});
  return c;
}

// An enemy archer raises its bow for the arc, pulls, and lets go at 0.3 s.
AnimationClip ArcherAttack(const Kit& k) {
  AnimationClip c("attack", 0.8f, false);
  k.Turn(c, "UpperBody", {{0, 0}, {0.15f, 18}, {0.6f, 18}, {0.8f, 0}});
  k.Turn(c, "forearm_back", {{0, 0}, {0.22f, -8}, {0.3f, 95}, {0.5f, 95}, {0.8f, 0}});
  k.Turn(c, "upper_arm_back", {{0, 0}, {0.22f, -6}, {0.3f, -14}, {0.8f, 0}});
  k.Turn(c, "torso", {{0, 0}, {0.22f, 3}, {0.32f, -2}, {0.8f, 0}});
  return c;
}

// A mage lifts its staff and thrusts it forward as the fireball leaves.
AnimationClip MageAttack(const Kit& k) {
  AnimationClip c("attack", 0.6f, false);
  k.Turn(c, "upper_arm_front", {{0, 0}, {0.2f, 100}, {0.3f, 60}, {0.6f, 0}});
  k.Turn(c, "forearm_front", {{0, 0}, {0.2f, -40}, {0.3f, -10}, {0.6f, 0}});
  k.Turn(c, "upper_arm_back", {{0, 0}, {0.25f, 85}, {0.6f, 0}});
  k.Turn(c, "forearm_back", {{0, 0}, {0.25f, -40}, {0.6f, 0}});
  k.Turn(c, "torso", {{0, 0}, {0.2f, 4}, {0.3f, -5}, {0.6f, 0}});
  return c;
}

// A soldier winds up over its head and strikes down; the blow lands at 0.5 s.
AnimationClip SoldierAttack(const Kit& k) {
  AnimationClip c("attack", 0.9f, false);
  k.Turn(c, "upper_arm_front", {{0, 0}, {0.3f, -150}, {0.45f, 40}, {0.6f, 40}, {0.9f, 0}});
  k.Turn(c, "forearm_front", {{0, 0}, {0.3f, -50}, {0.45f, -60}, {0.6f, -60}, {0.9f, 0}});
  k.Turn(c, "torso", {{0, 0}, {0.3f, 7}, {0.45f, -10}, {0.6f, -10}, {0.9f, 0}});
  k.Turn(c, "head", {{0, 0}, {0.3f, 5}, {0.45f, -6}, {0.9f, 0}});
  k.Sway(
      c,
      {{0, 0, 0}, {0.3f, -0.04f, 0}, {0.45f, 0.06f, -0.03f}, {0.6f, 0.06f, -0.03f}, {0.9f, 0, 0}});
  return c;
}

std::shared_ptr<const AnimatorController> Make(art::Look look) {
  Kit k(look);
  auto c = std::make_shared<AnimatorController>();
  c->Add(Idle(k)).Add(Walk(k)).Add(Hit(k));
  if (k.archer()) {
    c->Add(Release(k, "throw"));
    c->Add(look == art::Look::player ? Release(k, "attack") : ArcherAttack(k));
  } else {
    c->Add(Release(k, "throw"));
    c->Add(look == art::Look::mage ? MageAttack(k) : SoldierAttack(k));
  }
  c->Idle("idle").WhileFloatAbove("speed", 0.5f, "walk");
  for (const char* trigger : {"hit", "throw", "attack"}) c->OnTrigger(trigger, trigger);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> ControllerOf(art::Look look) {
  static std::map<art::Look, std::shared_ptr<const AnimatorController>> made;
  auto it = made.find(look);
  if (it == made.end()) it = made.emplace(look, Make(look)).first;
  return it->second;
}

}  // namespace content::fighters::detail
