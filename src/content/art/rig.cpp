// Where each fighter part goes: the numbers the body-part pictures were drawn to.
#include <map>

#include "content/art/art.h"

namespace content::art {
namespace {

constexpr Vec2 kHip{0.0f, 0.30f};
constexpr Vec2 kNeck{0.03f, 0.62f};
constexpr Vec2 kShoulder{0.0f, 0.52f};
constexpr Vec2 kElbow{0.0f, -0.34f};
constexpr Vec2 kGrip{0.0f, -0.36f};
constexpr Vec2 kShieldOnForearm{0.0f, -0.17f};
// Below the bow forearm (its local -x is down while the arm aims along +x), clear of the bow
// and the face.
constexpr Vec2 kShieldUnderBowArm{-0.22f, -0.1f};
constexpr Vec2 kKnee{0.0f, -0.44f};
constexpr Vec2 kSkull{0.04f, 0.33f};

struct ArmPose {
  float frontUpper, frontFore, backUpper, backFore;
  int backOrder;  // the back arm's drawing order: behind the torso or in front of it
  bool shieldOnBack;
  int headOrder = 14;  // under the front arm, or over it (the hat just above)
};

ArmPose PoseOf(Look look) {
  switch (look) {
    case Look::mage:
      return {25, 65, -15, 50, 3, true};
    case Look::soldier:
      return {20, 70, 30, 60, 3, true};
    default:
      // Archers aim: the bow arm along +x, the string hand drawn back behind the jaw. On a
      // steep aim the bow arm comes up past the face: the head is drawn over the arm and bow
      // (which never meet it at a level aim), so the face stays in sight.
      return {90, 0, -105, -160, 12, false, 20};
  }
}

Rig Build(Look look) {
  ArmPose a = PoseOf(look);
  std::string base = std::string("Fighters/") + ToString(look) + "/";
  Rig rig{look, look == Look::player, 2.2f, {}};
  auto part = [&](std::string name, std::string sprite, std::string parent, Vec2 at, float rot,
                  int order) {
    rig.parts.push_back({std::move(name), sprite.empty() ? "" : base + sprite, std::move(parent),
                         at, rot, order, false});
  };
  part("torso", "torso", "", kHip, 0, 10);
  part("head", "head", "torso", kNeck, 0, a.headOrder);
  part("thigh_back", "thigh", "", kHip + Vec2{-0.03f, 0}, -8, 6);
  part("shin_back", "shin", "thigh_back", kKnee, 4, 5);
  part("thigh_front", "thigh", "", kHip + Vec2{0.03f, 0}, 10, 8);
  part("shin_front", "shin", "thigh_front", kKnee, -6, 7);
  part("upper_arm_back", "upper_arm", "torso", kShoulder, a.backUpper, a.backOrder);
  part("forearm_back", "forearm_back", "upper_arm_back", kElbow, a.backFore, a.backOrder + 1);
  part("upper_arm_front", "upper_arm", "torso", kShoulder, a.frontUpper, 16);
  part("forearm_front", "forearm_front", "upper_arm_front", kElbow, a.frontFore, 18);
  // Slots: the weapon goes under the fist that holds it.
  part("slot_weapon", "", "forearm_front", kGrip, -90, 17);
  // Archers strap the shield under the bow arm; the others hold it on the back forearm.
  if (a.shieldOnBack)
    part("slot_shield", "", "forearm_back", kShieldOnForearm, -90, 19);
  else
    part("slot_shield", "", "forearm_front", kShieldUnderBowArm, -90, 19);
  part("slot_hat", "", "head", kSkull, 0, a.headOrder + 1);
  part("slot_armor", "", "torso", {0, 0}, 0, 11);
  part("slot_cloak", "", "torso", {0, 0}, 0, 2);
  if (!rig.facesRight) {
    for (RigPart& p : rig.parts) {
      p.at.x = -p.at.x;
      p.rotation = -p.rotation;
      p.flipX = p.sprite.empty();
    }
  }
  return rig;
}

}  // namespace

const Rig& FighterRig(Look look) {
  static const std::map<Look, Rig> rigs = [] {
    std::map<Look, Rig> m;
    for (Look l : kLooks) m.emplace(l, Build(l));
    return m;
  }();
  return rigs.at(look);
}

}  // namespace content::art
