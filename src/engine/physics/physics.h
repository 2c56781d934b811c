#pragma once
// 2D physics on scene objects: rigid bodies, colliders, hinge joints, contacts, layers and
// queries. Box2D stays behind this header; game code never sees it.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace engine {

class Rigidbody2D;
class PhysicsSystem;

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };
enum class CapsuleDirection2D { Vertical, Horizontal };

std::string_view ToString(BodyType v);
std::string_view ToString(ForceMode v);
std::string_view ToString(CapsuleDirection2D v);

// What a solid contact tells each side. gameObject, collider and rigidbody are the other
// side's; otherCollider is the receiver's own. normal points from the other side towards the
// receiver; relativeVelocity is the receiver's velocity minus the other's at the contact.
struct Collision2D {
  GameObject* gameObject = nullptr;
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  Vec2 relativeVelocity;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0.0f;
  float fraction = 0.0f;  // along the cast, 0 at the origin, 1 at the full distance
};

// World-wide settings and queries.
class Physics2D {
 public:
  // Registers the physics system with the world (done by itself when a body goes live).
  static PhysicsSystem& EnsureSystem();

  static Vec2 gravity();
  static void gravity(Vec2 g);

  // The one collision matrix: layers 0..31, all colliding at start.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static uint32_t GetLayerCollisionMask(int layer);
  static void ResetLayerCollisions();  // everything collides again

  // The collider containing the point on the given layers (triggers included), the newest
  // where several do; none when the point is over nothing. Transforms moved since the last
  // step are taken into account.
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
  static void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out,
                              uint32_t layerMask = kAllLayers);
  // Every collider touching the circle on the given layers (triggers included), each once.
  // out is emptied first and filled in place: no allocation once it has room. Answers how many.
  static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                              uint32_t layerMask = kAllLayers);
  // Nearest collider along the ray; none when nothing is hit.
  static std::optional<RaycastHit2D> Raycast(
      Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
      uint32_t layerMask = kAllLayers);

  // Moves bodies to transforms changed since the last step (queries do this themselves).
  static void SyncTransforms();
  // Puts an object, and every body on it or below it, somewhere else in one jump that touches
  // nothing on the way (parking at the hiding place, a blink). A kinematic body moved through
  // its transform travels there instead, sweeping what lies between, unless it was switched
  // on (or made) since the last physics step: then it is being placed.
  static void Teleport(Transform& t, Vec2 position);
};

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  BodyType bodyType() const { return type_; }
  void bodyType(BodyType t);
  bool isKinematic() const { return type_ == BodyType::Kinematic; }
  void isKinematic(bool on) { bodyType(on ? BodyType::Kinematic : BodyType::Dynamic); }
  Vec2 velocity() const;
  void velocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void angularVelocity(float degPerSec);
  float mass() const { return mass_; }
  void mass(float m);
  float gravityScale() const { return gravityScale_; }
  void gravityScale(float s);
  float drag() const { return drag_; }
  void drag(float d);
  float angularDrag() const { return angularDrag_; }
  void angularDrag(float d);
  // Continuous collision against moving bodies too: arrows never pass through anything.
  bool bullet() const { return bullet_; }
  void bullet(bool on);
  bool freezeRotation() const { return freezeRotation_; }
  void freezeRotation(bool on);
  // A body that is not simulated stays attached but takes no part in the world.
  bool simulated() const { return simulated_; }
  void simulated(bool on);

  Vec2 position() const;     // world position of the body (its object's position)
  void position(Vec2 p);     // a jump, as Physics2D::Teleport: sweeps nothing on the way
  float rotation() const;    // degrees
  void rotation(float deg);  // a jump too

  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);
  // Moves a kinematic body to the place by the next step, sweeping contacts on the way.
  void MovePosition(Vec2 p);
  void MoveRotation(float deg);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;  // in the world and asleep
  bool IsAwake() const;     // in the world and awake

  // In the physics world now (enabled, object active).
  bool live() const { return body_ != nullptr; }
  void GetAttachedColliders(std::vector<Collider2D*>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class Collider2D;
  friend class HingeJoint2D;
  void ApplyMass();

  BodyType type_ = BodyType::Dynamic;
  Vec2 velocity_;
  float angularVelocity_ = 0.0f;  // degrees per second
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool bullet_ = false;
  bool freezeRotation_ = false;
  bool simulated_ = true;

  b2Body* body_ = nullptr;
  int depth_ = 0;
  int mover_ = -1;       // its place among this step's movers; -1 when it stands still
  Vec2 syncedPosition_;  // the transform as physics last saw it
  float syncedRotation_ = 0.0f;
  // A kinematic body travels to where its transform went over the steps given to it.
  bool goalFresh_ = false;  // the transform moved; how many steps it takes is not known yet
  int followSteps_ = 0;
  bool stepped_ = false;         // has taken a step since it went live: a move is a journey
  bool placedForQuery_ = false;  // stands at its transform for a query until the next step
  Vec2 restPosition_;            // ... and this is where it stood before
  float restAngle_ = 0.0f;       // radians
  bool hasMoveTarget_ = false, hasRotateTarget_ = false;
  bool driven_ = false;    // this step moves it by a velocity of its own making
  bool followed_ = false;  // ... towards where its transform already is
  bool leapt_ = false;     // this step's move was too long for a velocity: placed at its end
  Vec2 leapFrom_;          // ... from here, and swept by hand
  float leapFromAngle_ = 0.0f;
  Vec2 moveTarget_;
  float rotateTarget_ = 0.0f;
  Vec2 savedVelocity_;  // a kinematic body's own velocity while a step drives it
  float savedAngular_ = 0.0f;
};

// The shape of a collider, in its own object's local space, before scale.
struct ShapePiece {
  enum class Kind { Circle, Polygon } kind = Kind::Polygon;
  Vec2 center;
  float radius = 0.0f;
  Vec2 points[8];
  int count = 0;
};

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void offset(Vec2 o);
  float friction() const { return friction_; }
  void friction(float f);
  float bounciness() const { return bounciness_; }
  void bounciness(float b);
  // The body this collider moves with: its own object's or the nearest parent's; none for a
  // static collider. A collider moved to another parent changes body at the next step.
  Rigidbody2D* attachedRigidbody() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // In the physics world now (a degenerate shape is in the world with nothing to touch).
  bool live() const { return inWorld_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The convex pieces of the shape, in local space before scale, offset applied.
  virtual void BuildPieces(std::vector<ShapePiece>& out) const = 0;
  void ShapeChanged();

 private:
  friend class PhysicsSystem;
  friend class Physics2D;
  bool isTrigger_ = false;
  Vec2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  bool wanted_ = false;  // enabled and active: should be in the world
  bool inWorld_ = false;
  uint64_t serial_;
  uint32_t shapes_ = 0;  // grows whenever its fixtures are made or reshaped
  int layer_ = 0;
  Rigidbody2D* body_ = nullptr;  // attached body; none when on its own static body
  b2Body* staticBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  float placement_[6] = {};  // the local-to-body map the fixtures were built with
  uint64_t placedAt_ = 0;    // ... still right while its transforms are unchanged since then
  const Rigidbody2D* placedOn_ = nullptr;  // ... and it is on the same body
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void size(Vec2 s);

 protected:
  void BuildPieces(std::vector<ShapePiece>& out) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void radius(float r);

 protected:
  void BuildPieces(std::vector<ShapePiece>& out) const override;

 private:
  float radius_ = 0.5f;
};

// A rectangle with round ends: size is the whole extent, the ends lie along the direction.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void size(Vec2 s);
  CapsuleDirection2D direction() const { return direction_; }
  void direction(CapsuleDirection2D d);

 protected:
  void BuildPieces(std::vector<ShapePiece>& out) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// Any simple polygon (convex or not, either winding); split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void points(std::vector<Vec2> pts);

 protected:
  void BuildPieces(std::vector<ShapePiece>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// Splits a simple polygon into convex pieces of at most 8 points. Answers false for fewer
// than 3 usable points or a zero area.
bool DecomposePolygon(const std::vector<Vec2>& points, std::vector<ShapePiece>& out);

struct JointAngleLimits2D {
  float min = 0.0f;  // degrees, relative to the angle the joint was made at
  float max = 0.0f;
};

// Pins this object's body to another body (or to the world when there is none) at an anchor.
// Switching the component off removes the joint; on makes it again from the current poses.
class HingeJoint2D : public Component {
 public:
  ~HingeJoint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void connectedBody(Rigidbody2D* rb);
  Vec2 anchor() const { return anchor_; }  // in this object's local space
  void anchor(Vec2 a);
  // In the connected object's space (world space without one). Setting it turns off the
  // automatic placement below.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void connectedAnchor(Vec2 a);
  // When on, the connected anchor is put where the anchor is at the moment the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void autoConfigureConnectedAnchor(bool on);
  bool useLimits() const { return useLimits_; }
  void useLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void limits(JointAngleLimits2D l);
  bool enableCollision() const { return enableCollision_; }
  void enableCollision(bool on);
  float jointAngle() const;  // degrees from the angle it was made at
  // The joint exists in the physics world now.
  bool live() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  void Rebuild();

  Ref<Rigidbody2D> connected_;
  bool hasConnected_ = false;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool enableCollision_ = false;
  bool wanted_ = false;
  b2Joint* joint_ = nullptr;
};

}  // namespace engine
