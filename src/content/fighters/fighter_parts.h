#pragma once
// Pieces of the fighter templates: a body built from a rig, and the animator controller of
// each look.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
class SpriteRenderer;
}  // namespace engine

namespace content::fighters::detail {

struct Body {
  engine::GameObject* root = nullptr;
  std::map<std::string, engine::GameObject*, std::less<>> parts;  // every rig part, by name
  engine::Transform* upperBody = nullptr;
  engine::Transform* launchPoint = nullptr;
  engine::Transform* head = nullptr;
  engine::Transform* center = nullptr;
  engine::SpriteRenderer *weapon = nullptr, *shield = nullptr, *hat = nullptr, *armor = nullptr,
                         *cloak = nullptr;
  std::vector<engine::Rigidbody2D*> bodies;
  std::vector<engine::HingeJoint2D*> joints;
};

// The rig of a look put together under root in its rest pose. A ragdoll body gets the
// physics of its parts (kinematic bodies, trigger colliders, hinges switched off); a picture
// body (the menu archer) only the sprites.
enum class Build { ragdoll, picture };
Body BuildBody(engine::GameObject& root, art::Look look, Build how);

// The path of a part below the fighter's root ("torso/UpperBody/upper_arm_front").
std::string PathOf(art::Look look, const std::string& part);

// The clips of a look: "idle" breathing, "walk" (while the float "speed" is above 0.5), and the
// one-shots "hit", "throw" and "attack". Shared by every fighter of the look.
std::shared_ptr<const engine::AnimatorController> ControllerOf(art::Look look);

}  // namespace content::fighters::detail
