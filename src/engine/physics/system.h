#pragma once
// The physics system behind the components of physics.h: one Box2D world stepped at the
// world's fixed step. Only the physics sources include this (it brings Box2D with it). Its
// parts: the registry of bodies, colliders and joints (registry.cpp), the bridge to Box2D's
// step (stepping.cpp), the engine's own sweeps and overlaps (sweeps.cpp) and the queued
// contacts' delivery (delivery.cpp).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }

// How many parents the transform has.
inline int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

class PhysicsSystem : public System, b2ContactListener, b2ContactFilter, b2DestructionListener {
 public:
  static PhysicsSystem& Get();
  static constexpr Vec2 kStartGravity{0.0f, -9.8f};

  void BeginSteps(int steps) override;
  void FixedStep(float dt) override;
  void LateFrame() override;

  b2World& world() { return *world_; }
  Vec2 gravity() const { return gravity_; }
  void gravity(Vec2 g);
  uint32_t LayerMask(int layer) const { return matrix_[layer]; }
  void SetLayerCollision(int a, int b, bool collide);
  void ResetLayers();
  bool LayersCollide(int a, int b) const { return (matrix_[a] >> b) & 1u; }

  // Component hooks.
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void RebuildCollider(Collider2D& c, bool recreate);  // shape, trigger or material changed
  void AddJoint(HingeJoint2D& j);
  void RemoveJoint(HingeJoint2D& j);
  void BodyTypeChanged(Rigidbody2D& rb);
  // Back in the simulation: stands where its transform is, and is placed by its next move,
  // as a body switched on is (out of it, it followed nothing).
  void SimulatedAgain(Rigidbody2D& rb);

  // Before a query: bodies go where their transforms are now.
  void SyncTransforms();
  // Bodies on or below the transform jump to where it is now.
  void Teleported(Transform& root);
  // Runs pending contact callbacks (also after every step).
  void Dispatch();

  // Hears every contact as it is delivered, for checks that a change leaves the physics as it
  // was (the same contacts in the same order: bench_battle's fingerprint); none in the game.
  struct Delivered {
    bool enter, trigger;
    const Collider2D* a;
    const Collider2D* b;
    Vec2 point, normal, relative;
  };
  void (*tap)(const Delivered&) = nullptr;

  // Inline: the sweeps ask them of every piece they look at.
  static Rigidbody2D* BodyOf(const b2Body* b) {
    return b ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer)
             : nullptr;
  }
  static Collider2D* ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer)
             : nullptr;
  }

 private:
  PhysicsSystem();

  struct PairCount {
    Collider2D* a;
    Collider2D* b;
    int count;
  };
  struct Event {
    bool enter;
    bool trigger;
    Ref<Collider2D> a, b;
    Vec2 point, normal, relative;  // normal from a to b, relative = velocity of a minus b
  };
  struct FixturePair {
    uint64_t sa, sb;  // serials of the colliders, sa <= sb
    b2Fixture* a;
    b2Fixture* b;
    bool operator<(const FixturePair& o) const;
    bool operator==(const FixturePair& o) const { return a == o.a && b == o.b; }
  };

  // registry.cpp: bodies, colliders and joints in the world, and their fixtures.
  void AttachColliders(Rigidbody2D& rb);
  bool ComputePlacement(const Collider2D& c, float out[6]) const;
  void BuildShapes(const Collider2D& c, const float placement[6]);
  void CreateFixtures(Collider2D& c);
  void DestroyFixtures(Collider2D& c, bool bodyGoing = false);
  void UpdateFixtures(Collider2D& c, bool recreate);
  void TryCreateJoint(HingeJoint2D& j);
  void DestroyJoint(HingeJoint2D& j);
  void MakeWorld();
  void ResetIfEmpty();
  // box2d_hooks.cpp: the memory Box2D's worlds grow into, reserved ahead.
  static void ReserveBox2DMemory();

  // stepping.cpp: Box2D's step with the transforms on either side of it, and its listeners
  // (b2ContactListener, b2ContactFilter, b2DestructionListener).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
  void PreStep(float dt);
  void PostStep();
  bool SeeMove(Rigidbody2D& rb);
  void PlaceForQuery(Rigidbody2D& rb);
  void Unplace(Rigidbody2D& rb);
  void Jump(Rigidbody2D& rb);
  void Drive(Rigidbody2D& rb, float dt);
  void SyncCollider(Collider2D& c);

  // sweeps.cpp: the overlaps and crossings found by the engine after a step.
  void GatherProxies();
  void DetectKinematicOverlaps();
  void SweepMovers();
  bool Sweepable(b2Fixture* f, b2Fixture* g) const;

  // delivery.cpp: contacts queued, then heard by both sides.
  void Touch(b2Fixture* fa, b2Fixture* fb, bool begin, const b2Contact* contact);
  void Deliver(const Event& e);

  std::unique_ptr<b2World> world_;
  Vec2 gravity_ = kStartGravity;
  b2Body* ground_ = nullptr;  // the other end of joints without a connected body
  uint32_t matrix_[kLayerCount];
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<PairCount> pairs_;
  std::vector<Event> events_, delivering_;
  std::vector<FixturePair> overlaps_, found_;
  struct Mover {  // a fast or driven body: where it began and ended the step
    Rigidbody2D* rb;
    b2Transform from, to;
    b2AABB box;          // all its fixtures over the whole step
    size_t piece = 0;    // its fixtures' boxes start here in swept_ and reach_
    bool looks = false;  // has something to look for among what stood still
  };
  std::vector<Mover> movers_;
  std::vector<int> order_;      // movers by the left edge of their boxes
  int sensorFixtures_ = 0;      // in the world
  int moverSensors_ = 0;        // ... of them on this step's movers
  bool stillTriggers_ = false;  // some trigger stood still this step
  std::vector<std::pair<b2Fixture*, b2Fixture*>> crossed_;
  // The movers' pieces: their boxes over the step, and where a turn during the step may take
  // them.
  std::vector<b2AABB> swept_, reach_;
  // After a step: every fixture in the world with its box, and each mover's box over the
  // step, sorted by layer and then by their left edges. Sweeps along x between layers that
  // collide find the pairs that may touch, for the kinematic triggers and the movers alike.
  struct Proxy {  // a piece of a body off the movers, or of a still one
    b2AABB box;
    b2Fixture* f = nullptr;
    b2Body* body = nullptr;  // f's
    int mover = -1;          // the mover it belongs to, if any
    int layer = 0;           // f's collider's
    bool still = false;      // on a kinematic or static body
    bool onStatic = false;   // ... a static one
    bool looks = false;      // a trigger on a still body, which looks for still partners itself
    bool measured = false;   // tight holds the shape's own box where it stands
    b2AABB tight{};
  };
  struct Box {  // what the sweeps sort: a body's pieces together, or a mover's box
    b2AABB box;
    int first = 0, count = 0;  // the body's pieces in proxies_; none for a mover's box
    int mover = -1;            // the mover it is or belongs to
    int group = 0;             // its pieces' layer; see below for the others
    bool still = false, onStatic = false, looks = false;  // as its pieces, looks if one does
  };
  struct Edge {  // a box in the sorted order
    float lowerX, upperX, lowerY, upperY;
    int box;
  };
  // Groups of the boxes: a body's by its pieces' layer, or all bodies of pieces on several
  // layers together; a mover's box by its pieces' layer when they share one, or the rest
  // together.
  static constexpr int kMoversOn = kLayerCount;
  static constexpr int kMixedMovers = 2 * kLayerCount;
  static constexpr int kMixedBodies = 2 * kLayerCount + 1;
  static constexpr int kGroups = 2 * kLayerCount + 2;
  const b2AABB& Tight(Proxy& p);
  bool Finds(Proxy& p, Proxy& q);
  // Whether two still pieces overlap, answered again from the last step's test while both
  // stand as they stood then with the same shapes (asleep or static: most of them).
  struct Tested {
    const b2Fixture* p;
    const b2Fixture* q;
    uint64_t sp, sq;  // their colliders' serials
    uint32_t vp, vq;  // ... and shapes
    b2Transform xp, xq;
    bool overlap;
  };
  bool Overlap(Proxy& p, Proxy& q);
  std::vector<Tested> tested_, testing_;  // the last step's, in their order; this step's
  size_t nextTested_ = 0;                 // where the next one is looked for in tested_
  template <class F>
  void SweepWithin(int group, F&& pair);
  template <class F>
  void SweepAcross(int groupA, int groupB, F&& pair);
  std::vector<Proxy> proxies_;
  std::vector<Box> boxes_;
  std::vector<uint64_t> keys_;  // group, left edge and proxy, to sort by
  std::vector<Edge> edges_;
  int groupBegin_[kGroups + 1] = {};   // edges_ of group g: [groupBegin_[g], groupBegin_[g+1])
  std::vector<uint32_t> moverMasks_;   // the layers each mover's pieces collide with
  std::vector<uint32_t> moverLayers_;  // ... and the layers of its pieces
  std::vector<std::pair<int, int>> stillPairs_;  // both still, one of them looks
  std::vector<std::pair<int, int>> reached_;     // a mover and a fixture in its box
  struct BuiltShape {
    bool circle;
    b2CircleShape c;
    b2PolygonShape p;
  };
  std::vector<ShapePiece> pieces_;
  std::vector<BuiltShape> shapes_;
  std::vector<Collider2D*> scratch_;
  bool dispatching_ = false;
  uint64_t seenAt_ = 0;  // every body seen where its transform was at this count
};

}  // namespace engine
