// A fighter's body from its rig: sprites at the rig's joints, an upper-body pivot at the
// shoulder that carries both arms, and for the battle a ragdoll of kinematic parts.
#include <string_view>

#include "combat/fighters/body_component.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/fighters/fighter_parts.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"

namespace content::fighters::detail {
using namespace engine;

namespace {

constexpr Vec2 kShoulder{0.0f, 0.52f};
// Where the bow hand grips, in the upper body's frame (the bow arm along +x at rest).
constexpr Vec2 kGripFromShoulder{0.70f, 0.0f};
// Between the torso and the head in the rig's drawing order.
constexpr int kUnderFace = 13;

bool StartsWith(std::string_view s, std::string_view start) { return s.rfind(start, 0) == 0; }

// The part's limb kind: torso, head, upper_arm, forearm, thigh, shin; empty for slots.
std::string_view KindOf(std::string_view part) {
  for (std::string_view k : {"torso", "head", "upper_arm", "forearm", "thigh", "shin"})
    if (StartsWith(part, k)) return k;
  return {};
}

struct PartPhysics {
  float mass;
  // Capsule along the limb (which hangs along local -y from its pivot), or a circle (head).
  Vec2 size;
  Vec2 offset;
  float radius;  // > 0: a circle
  // Hinge limits for a right-facing fighter, relative to the pose at the moment of death.
  float lo, hi;
};

PartPhysics PhysicsOf(std::string_view kind) {
  if (kind == "torso") return {1.2f, {0.50f, 0.86f}, {0.0f, 0.28f}, 0, 0, 0};
  if (kind == "head") return {1.0f, {}, {0.04f, 0.33f}, 0.31f, -35, 35};
  if (kind == "upper_arm") return {0.35f, {0.20f, 0.52f}, {0.0f, -0.18f}, 0, -150, 150};
  if (kind == "forearm") return {0.3f, {0.18f, 0.50f}, {0.0f, -0.19f}, 0, -70, 70};
  if (kind == "thigh") return {0.5f, {0.25f, 0.62f}, {0.0f, -0.24f}, 0, -30, 100};
  // The shin bends backwards only.
  return {0.4f, {0.22f, 0.58f}, {0.03f, -0.24f}, 0, -130, 5};
}

void AddPhysics(GameObject& obj, std::string_view kind, bool facesRight, Rigidbody2D* parentBody,
                Body& body, int layer) {
  PartPhysics p = PhysicsOf(kind);
  float mirror = facesRight ? 1.0f : -1.0f;
  // Body parts do not touch each other: unjointed parts of a ragdoll would prop each other
  // up (a fallen fighter standing on its head).
  obj.layer(layer);
  auto* rb = obj.AddComponent<Rigidbody2D>();
  rb->bodyType(BodyType::Kinematic);
  rb->mass(p.mass);
  rb->gravityScale(1.5f);
  rb->angularDrag(0.6f);
  body.bodies.push_back(rb);
  Collider2D* collider = nullptr;
  if (p.radius > 0) {
    auto* c = obj.AddComponent<CircleCollider2D>();
    c->radius(p.radius);
    collider = c;
  } else {
    auto* c = obj.AddComponent<CapsuleCollider2D>();
    c->size(p.size);
    collider = c;
  }
  collider->offset({p.offset.x * mirror, p.offset.y});
  collider->isTrigger(true);
  collider->friction(0.8f);
  obj.AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_body);
  auto* part = obj.AddComponent<BodyComponent>();
  part->IsHead = kind == "head";
  if (!parentBody) return;
  auto* hinge = obj.AddComponent<HingeJoint2D>();
  hinge->connectedBody(parentBody);
  hinge->anchor({0, 0});
  hinge->useLimits(true);
  hinge->limits(facesRight ? JointAngleLimits2D{p.lo, p.hi} : JointAngleLimits2D{-p.hi, -p.lo});
  hinge->enabled(false);
  body.joints.push_back(hinge);
}

}  // namespace

std::string PathOf(art::Look look, const std::string& part) {
  (void)look;  // every look's rig has the same tree
  auto side = [&](std::string_view kind) { return part.substr(kind.size()); };  // "_back"
  if (part == "torso") return part;
  if (part == "UpperBody" || part == "head") return "torso/" + part;
  if (StartsWith(part, "shin")) return "thigh" + side("shin") + "/" + part;
  if (StartsWith(part, "upper_arm")) return "torso/UpperBody/" + part;
  if (StartsWith(part, "forearm"))
    return "torso/UpperBody/upper_arm" + side("forearm") + "/" + part;
  return part;
}

Body BuildBody(GameObject& root, art::Look look, Build how) {
  const art::Rig& rig = art::FighterRig(look);
  Body body;
  body.root = &root;
  World& w = World::Get();
  const float mirror = rig.facesRight ? 1.0f : -1.0f;
  for (const art::RigPart& p : rig.parts) {
    Transform* parent = &root.transform();
    Vec2 at = p.at;
    if (!p.parent.empty()) parent = &body.parts.at(p.parent)->transform();
    if (StartsWith(p.name, "upper_arm")) {
      if (!body.upperBody) {
        GameObject* upper = w.CreateObject("UpperBody", &body.parts.at("torso")->transform());
        upper->transform().localPosition({kShoulder.x * mirror, kShoulder.y});
        body.upperBody = &upper->transform();
      }
      parent = body.upperBody;
      at = {0, 0};
    }
    GameObject* obj = w.CreateObject(p.name, parent);
    obj->transform().localPosition(at);
    obj->transform().localRotation(p.rotation);
    body.parts[p.name] = obj;
    auto* sprite =
        obj->AddComponent<SpriteRenderer>(p.sprite.empty() ? nullptr : Sprites::Find(p.sprite));
    sprite->sortingOrder(p.order);
    // An archer's shield rides under the bow arm, which comes up past the face on a steep
    // aim: the face is drawn over it, the arms still in front.
    if (p.name == "slot_shield" && p.parent == "forearm_front") sprite->sortingOrder(kUnderFace);
    sprite->flipX(p.flipX);
    if (p.name == "slot_weapon") body.weapon = sprite;
    if (p.name == "slot_shield") body.shield = sprite;
    if (p.name == "slot_hat") body.hat = sprite;
    if (p.name == "slot_armor") body.armor = sprite;
    if (p.name == "slot_cloak") body.cloak = sprite;
    if (p.name == "head") body.head = &obj->transform();
  }
  GameObject* launch = w.CreateObject("LaunchPoint", body.upperBody);
  launch->transform().localPosition({kGripFromShoulder.x * mirror, kGripFromShoulder.y});
  launch->transform().localRotation(rig.facesRight ? 0.0f : 180.0f);
  body.launchPoint = &launch->transform();
  GameObject* center = w.CreateObject("Center", &root.transform());
  center->transform().localPosition({0, 0.46f});
  body.center = &center->transform();
  if (how == Build::picture) return body;

  // The ragdoll: the torso holds the rest together. The player's parts and the enemies' lie on
  // layers of their own (the enemies' projectiles pass their own side).
  const int layer = look == art::Look::player ? physics_layers::kBody : physics_layers::kEnemyBody;
  for (const art::RigPart& p : rig.parts) {
    std::string_view kind = KindOf(p.name);
    if (kind.empty()) continue;
    Rigidbody2D* parentBody = nullptr;
    if (kind != "torso") {
      std::string parent = StartsWith(p.name, "upper_arm") || StartsWith(p.name, "thigh")
                               ? std::string("torso")
                               : p.parent;
      parentBody = body.parts.at(parent)->GetComponent<Rigidbody2D>();
    }
    AddPhysics(*body.parts.at(p.name), kind, rig.facesRight, parentBody, body, layer);
  }
  return body;
}

}  // namespace content::fighters::detail
