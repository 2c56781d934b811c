#include "engine/physics/system.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType B2Type(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// World placement of a transform as an affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

Affine Compose(const Affine& m, const Affine& n) {  // m after n
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

Affine WorldAffine(const Transform& t) {
  float r = t.localRotation() * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Vec2 s = t.localScale(), p = t.localPosition();
  Affine local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
  return t.parent() ? Compose(WorldAffine(*t.parent()), local) : local;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Box2D's own tolerance for merging polygon points.
constexpr float kWeld = 0.5f * b2_linearSlop;

// A convex hull Box2D accepts: at least three distinct points and some area.
int ValidHull(const Vec2* in, int n, b2Vec2* out) {
  Vec2 pts[b2_maxPolygonVertices];
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (!Finite(in[i])) return 0;
    bool dup = false;
    for (int k = 0; k < m; ++k) dup |= (pts[k] - in[i]).SqrLength() < kWeld * kWeld;
    if (!dup) pts[m++] = in[i];
  }
  if (m < 3) return 0;
  std::sort(pts, pts + m, [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  Vec2 hull[2 * b2_maxPolygonVertices];
  int k = 0;
  for (int i = 0; i < m; ++i) {  // lower chain
    while (k >= 2 && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (int i = m - 2, lo = k + 1; i >= 0; --i) {  // upper chain
    while (k >= lo && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  --k;  // the first point closes the loop
  if (k < 3) return 0;
  float area = 0;
  for (int i = 0; i < k; ++i) area += Vec2::Cross(hull[i] - hull[0], hull[(i + 1) % k] - hull[0]);
  if (area * 0.5f < 1e-5f) return 0;
  // Thinner than Box2D's slop its own sums fail on (it aborts): no shape at all.
  float thinnest = std::numeric_limits<float>::max();
  for (int i = 0; i < k; ++i) {
    Vec2 edge = (hull[(i + 1) % k] - hull[i]).Normalized();
    float widest = 0;
    for (int j = 0; j < k; ++j) widest = std::max(widest, Vec2::Cross(edge, hull[j] - hull[i]));
    thinnest = std::min(thinnest, widest);
  }
  if (thinnest < b2_linearSlop) return 0;
  for (int i = 0; i < k; ++i) out[i] = B2(hull[i]);
  return k;
}

bool SamePlacement(const float a[6], const float b[6]) {
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::fabs(a[i]))) return false;
  return true;
}
}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
  // Never freed: components may still let go of their bodies while statics are torn down.
  static PhysicsSystem* system = new PhysicsSystem();
  return *system;
}

PhysicsSystem::PhysicsSystem() {
  MakeWorld();
  ResetLayers();
  // Room for a busy battle from the start; the buffers are reused step after step.
  constexpr size_t kRoom = 256;
  events_.reserve(kRoom);
  delivering_.reserve(kRoom);
  pairs_.reserve(kRoom);
  overlaps_.reserve(kRoom);
  found_.reserve(kRoom);
  movers_.reserve(kRoom);
  order_.reserve(kRoom);
  crossed_.reserve(kRoom);
  proxies_.reserve(2 * kRoom);
  stillPairs_.reserve(kRoom);
  reached_.reserve(kRoom);
  swept_.reserve(kRoom);
  reach_.reserve(kRoom);
}

void PhysicsSystem::MakeWorld() {
  world_ = std::make_unique<b2World>(B2(gravity_));
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  b2BodyDef ground;
  ground_ = world_->CreateBody(&ground);
}

void PhysicsSystem::ResetIfEmpty() {
  // Box2D's results depend on the history of its broad phase: an emptied world (a cleared
  // scene) starts again from scratch, so the same scene always runs the same.
  if (world_->GetBodyCount() != 1 || world_->GetJointCount() != 0) return;
  pairs_.clear();
  overlaps_.clear();
  MakeWorld();
}

void PhysicsSystem::gravity(Vec2 g) {
  gravity_ = g;
  world_->SetGravity(B2(g));
}

Rigidbody2D* PhysicsSystem::BodyOf(const b2Body* b) {
  return b ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer)
           : nullptr;
}

Collider2D* PhysicsSystem::ColliderOf(const b2Fixture* f) {
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer)
           : nullptr;
}

// ---- layers ------------------------------------------------------------------

void PhysicsSystem::ResetLayers() {
  std::fill(std::begin(matrix_), std::end(matrix_), kAllLayers);
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsSystem::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  return ca && cb && LayersCollide(ca->layer_, cb->layer_);
}

// ---- bodies ------------------------------------------------------------------

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  Transform& t = rb.transform();
  if (!Finite(t.position()) || !std::isfinite(t.rotation())) {
    Log::Warning(Str("Rigidbody2D on '", rb.gameObject().name(), "' is placed at no number"));
    t.position({});
    t.rotation(0.0f);
  }
  b2BodyDef d;
  d.type = B2Type(rb.type_);
  d.position = B2(t.position());
  d.angle = t.rotation() * kDeg2Rad;
  d.linearVelocity = B2(rb.velocity_);
  d.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  d.linearDamping = rb.drag_;
  d.angularDamping = rb.angularDrag_;
  d.gravityScale = rb.gravityScale_;
  d.bullet = rb.bullet_;
  d.fixedRotation = rb.freezeRotation_;
  d.enabled = rb.simulated_;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&d);
  rb.syncedPosition_ = t.position();
  rb.syncedRotation_ = t.rotation();
  rb.followSteps_ = 0;
  rb.goalFresh_ = rb.placedForQuery_ = rb.stepped_ = false;
  rb.depth_ = Depth(t);
  bodies_.push_back(&rb);
  AttachColliders(rb);
  rb.ApplyMass();
}

void PhysicsSystem::AttachColliders(Rigidbody2D& rb) {
  scratch_.clear();
  rb.gameObject().GetComponentsInChildren(scratch_);
  for (Collider2D* c : scratch_) {
    if (!c->wanted_ || c->attachedRigidbody() != &rb) continue;
    if (c->inWorld_) DestroyFixtures(*c);
    CreateFixtures(*c);
  }
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  rb.velocity_ = V2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  for (Collider2D* c : colliders_)
    if (c->inWorld_ && c->body_ == &rb) DestroyFixtures(*c, true);
  world_->DestroyBody(rb.body_);  // takes its joints along (SayGoodbye)
  rb.body_ = nullptr;
  rb.followSteps_ = 0;
  rb.goalFresh_ = rb.placedForQuery_ = false;
  std::erase(bodies_, &rb);
  ResetIfEmpty();
}

void PhysicsSystem::BodyTypeChanged(Rigidbody2D& rb) {
  if (!rb.body_) return;
  if (rb.body_->GetType() == b2_kinematicBody && rb.type_ != BodyType::Kinematic) {
    // No longer travelling after its transform. Part way there, the body's own place is the
    // true one (it hit something on the way); a transform set since is a jump.
    Unplace(rb);
    Transform& t = rb.transform();
    bool setSince = t.position() != rb.syncedPosition_ || t.rotation() != rb.syncedRotation_;
    if (setSince || rb.goalFresh_ || rb.type_ == BodyType::Static) {
      Jump(rb);
    } else if (rb.followSteps_ > 0) {
      t.position(V2(rb.body_->GetPosition()));
      t.rotation(mathf::WrapAngle(rb.body_->GetAngle() * kRad2Deg));
      rb.syncedPosition_ = t.position();
      rb.syncedRotation_ = t.rotation();
    }
    rb.followSteps_ = 0;
    rb.goalFresh_ = false;
  }
  // Box2D drops the body's contacts now, and makes again those with a dynamic side a step or
  // two later (the hand-made check finds trigger overlaps without one). Contacts that go on
  // are carried over first, so they go on without an exit and a new enter.
  bool nowDynamic = rb.type_ == BodyType::Dynamic;
  for (b2ContactEdge* ce = rb.body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (!c->IsTouching()) continue;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    if (!trigger && !nowDynamic && ce->other->GetType() != b2_dynamicBody) continue;  // no more
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    FixturePair p = ca->serial_ < cb->serial_ ? FixturePair{ca->serial_, cb->serial_, fa, fb}
                                              : FixturePair{cb->serial_, ca->serial_, fb, fa};
    auto at = std::lower_bound(overlaps_.begin(), overlaps_.end(), p);
    if (at != overlaps_.end() && *at == p) continue;  // already carried by hand
    overlaps_.insert(at, p);
    Touch(fa, fb, true, nullptr);
  }
  rb.body_->SetType(B2Type(rb.type_));
  rb.ApplyMass();
  rb.body_->SetAwake(true);
}

void PhysicsSystem::SimulatedAgain(Rigidbody2D& rb) {
  if (!rb.body_) return;
  Jump(rb);
  rb.stepped_ = false;
}

void PhysicsSystem::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

// ---- colliders ---------------------------------------------------------------

void PhysicsSystem::AddCollider(Collider2D& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end())
    colliders_.push_back(&c);
  if (!c.inWorld_) CreateFixtures(c);
}

void PhysicsSystem::RemoveCollider(Collider2D& c) {
  if (c.inWorld_) DestroyFixtures(c);
  std::erase(colliders_, &c);
  ResetIfEmpty();
}

bool PhysicsSystem::ComputePlacement(const Collider2D& c, float out[6]) const {
  const Transform& frame = c.body_ ? c.body_->transform() : c.transform();
  if (&frame == &c.transform() && !frame.parent()) {
    // A collider on its body's own object at the top: only its scale shapes it.
    Vec2 s = frame.localScale();
    float next[6] = {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    bool same = std::equal(next, next + 6, out);
    std::copy(next, next + 6, out);
    return !same;
  }
  Vec2 p = frame.position();
  float r = -frame.rotation() * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Affine inv{cs, sn, -sn, cs, 0, 0};
  Affine world = WorldAffine(c.transform());
  world.tx -= p.x;
  world.ty -= p.y;
  Affine m = Compose(inv, world);
  float next[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  bool same = SamePlacement(next, out);
  std::copy(next, next + 6, out);
  return !same;
}

void PhysicsSystem::BuildShapes(const Collider2D& c, const float placement[6]) {
  Affine m{placement[0], placement[1], placement[2], placement[3], placement[4], placement[5]};
  float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
  pieces_.clear();
  shapes_.clear();
  c.BuildPieces(pieces_);
  for (const ShapePiece& piece : pieces_) {
    BuiltShape s{};
    if (piece.kind == ShapePiece::Kind::Circle) {
      float r = piece.radius * scale;
      if (!(r > 1e-4f) || !std::isfinite(r) || !Finite(m.Apply(piece.center))) continue;
      s.circle = true;
      s.c.m_p = B2(m.Apply(piece.center));
      s.c.m_radius = r;
    } else {
      Vec2 pts[b2_maxPolygonVertices];
      int n = std::min(piece.count, static_cast<int>(b2_maxPolygonVertices));
      for (int i = 0; i < n; ++i) pts[i] = m.Apply(piece.points[i]);
      b2Vec2 hull[b2_maxPolygonVertices];
      int k = ValidHull(pts, n, hull);
      if (k == 0) continue;
      s.circle = false;
      s.p.Set(hull, k);
    }
    shapes_.push_back(s);
  }
  if (shapes_.empty() && !pieces_.empty())
    Log::Debug(Str("Collider on '", c.gameObject().name(), "' has no area"));
}

void PhysicsSystem::CreateFixtures(Collider2D& c) {
  Rigidbody2D* rb = c.attachedRigidbody();
  c.body_ = nullptr;
  b2Body* target = nullptr;
  if (rb) {
    if (!rb->body_) return;  // waits for its body
    c.body_ = rb;
    target = rb->body_;
  } else {
    b2BodyDef d;
    d.type = b2_staticBody;
    Vec2 p = c.transform().position();
    float r = c.transform().rotation();
    if (Finite(p) && std::isfinite(r)) {
      d.position = B2(p);
      d.angle = r * kDeg2Rad;
    }
    c.staticBody_ = world_->CreateBody(&d);
    target = c.staticBody_;
  }
  c.inWorld_ = true;
  c.layer_ = c.gameObject().layer();
  ComputePlacement(c, c.placement_);
  BuildShapes(c, c.placement_);
  for (const BuiltShape& s : shapes_) {
    b2FixtureDef fd;
    fd.shape = s.circle ? static_cast<const b2Shape*>(&s.c) : &s.p;
    fd.density = 0.0f;  // the mass comes from the body (ApplyMass)
    fd.friction = c.friction_;
    fd.restitution = c.bounciness_;
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixtures_.push_back(target->CreateFixture(&fd));
    sensorFixtures_ += c.isTrigger_;
  }
  if (rb) rb->ApplyMass();
}

void PhysicsSystem::DestroyFixtures(Collider2D& c, bool bodyGoing) {
  for (b2Fixture* f : c.fixtures_) {
    // Overlaps found by hand end here, as Box2D ends its own contacts below.
    for (size_t i = 0; i < overlaps_.size();) {
      if (overlaps_[i].a == f || overlaps_[i].b == f) {
        Touch(overlaps_[i].a, overlaps_[i].b, false, nullptr);
        overlaps_.erase(overlaps_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    sensorFixtures_ -= f->IsSensor();
    f->GetBody()->DestroyFixture(f);
  }
  c.fixtures_.clear();
  if (c.staticBody_) {
    world_->DestroyBody(c.staticBody_);
    c.staticBody_ = nullptr;
  }
  if (c.body_ && !bodyGoing) c.body_->ApplyMass();
  c.body_ = nullptr;
  c.inWorld_ = false;
}

void PhysicsSystem::RebuildCollider(Collider2D& c, bool recreate) {
  if (!c.inWorld_) return;
  ComputePlacement(c, c.placement_);
  UpdateFixtures(c, recreate);
}

void PhysicsSystem::UpdateFixtures(Collider2D& c, bool recreate) {
  BuildShapes(c, c.placement_);
  bool same = !recreate && shapes_.size() == c.fixtures_.size();
  for (size_t i = 0; same && i < shapes_.size(); ++i)
    same = (c.fixtures_[i]->GetType() == b2Shape::e_circle) == shapes_[i].circle;
  if (!same) {
    // Another kind or number of pieces: make the fixtures again.
    DestroyFixtures(c);
    CreateFixtures(c);
    return;
  }
  // Same pieces: reshape in place so running contacts go on without a spurious exit.
  for (size_t i = 0; i < shapes_.size(); ++i) {
    b2Fixture* f = c.fixtures_[i];
    if (shapes_[i].circle)
      *static_cast<b2CircleShape*>(f->GetShape()) = shapes_[i].c;
    else
      *static_cast<b2PolygonShape*>(f->GetShape()) = shapes_[i].p;
    f->SetFriction(c.friction_);
    f->SetRestitution(c.bounciness_);
  }
  if (c.fixtures_.empty()) return;
  b2Body* b = c.fixtures_[0]->GetBody();
  b->SetTransform(b->GetPosition(), b->GetAngle());  // refreshes the broad phase
  if (c.body_) c.body_->ApplyMass();
}

// ---- joints ------------------------------------------------------------------

void PhysicsSystem::AddJoint(HingeJoint2D& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void PhysicsSystem::RemoveJoint(HingeJoint2D& j) {
  DestroyJoint(j);
  std::erase(joints_, &j);
}

void PhysicsSystem::DestroyJoint(HingeJoint2D& j) {
  if (!j.joint_) return;
  world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
}

void PhysicsSystem::TryCreateJoint(HingeJoint2D& j) {
  if (!j.wanted_ || j.joint_) return;
  Rigidbody2D* rb = j.GetComponent<Rigidbody2D>();
  if (!rb || !rb->body_) return;
  Rigidbody2D* other = j.connected_.get();
  if (j.hasConnected_ && (!other || !other->body_ || other == rb)) return;
  b2Body* bodyB = rb->body_;
  b2Body* bodyA = j.hasConnected_ ? other->body_ : ground_;
  Vec2 anchorWorld = j.transform().TransformPoint(j.anchor_);
  Vec2 connectedWorld;
  if (j.autoConfigure_) {
    connectedWorld = anchorWorld;
    j.connectedAnchor_ =
        other ? other->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
  } else {
    connectedWorld =
        other ? other->transform().TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
  }
  b2RevoluteJointDef d;
  d.bodyA = bodyA;
  d.bodyB = bodyB;
  d.localAnchorA = bodyA->GetLocalPoint(B2(connectedWorld));
  d.localAnchorB = bodyB->GetLocalPoint(B2(anchorWorld));
  d.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
  d.enableLimit = j.useLimits_;
  d.lowerAngle = std::min(j.limits_.min, j.limits_.max) * kDeg2Rad;
  d.upperAngle = std::max(j.limits_.min, j.limits_.max) * kDeg2Rad;
  d.collideConnected = j.enableCollision_;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = world_->CreateJoint(&d);
}

// ---- stepping ----------------------------------------------------------------

namespace {
b2Transform Pose(Vec2 p, float radians) { return b2Transform(B2(p), b2Rot(radians)); }
}  // namespace

bool PhysicsSystem::SeeMove(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  Transform& t = rb.transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) {
    // Moved to no place at all: it stays where the body is.
    Log::Warning(Str("Rigidbody2D on '", rb.gameObject().name(), "' was moved to no number"));
    Unplace(rb);
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.followSteps_ = 0;
    rb.goalFresh_ = false;
    return false;
  }
  if (p == rb.syncedPosition_ && r == rb.syncedRotation_) return false;
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  if (rb.type_ == BodyType::Kinematic && rb.stepped_) {
    rb.goalFresh_ = true;  // travelled to, by the steps to come
    return true;
  }
  b->SetTransform(B2(p), r * kDeg2Rad);
  if (rb.type_ != BodyType::Static) b->SetAwake(true);  // Box2D skips two sleeping bodies
  return true;
}

void PhysicsSystem::PlaceForQuery(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  b2Vec2 p = B2(rb.syncedPosition_);
  float angle = rb.syncedRotation_ * kDeg2Rad;
  if (rb.placedForQuery_ && b->GetPosition() == p && b->GetAngle() == angle) return;
  if (!rb.placedForQuery_) {
    rb.restPosition_ = V2(b->GetPosition());
    rb.restAngle_ = b->GetAngle();
    rb.placedForQuery_ = true;
  }
  b->SetTransform(p, angle);
}

void PhysicsSystem::Unplace(Rigidbody2D& rb) {
  if (!rb.placedForQuery_) return;
  rb.placedForQuery_ = false;
  rb.body_->SetTransform(B2(rb.restPosition_), rb.restAngle_);
}

void PhysicsSystem::Jump(Rigidbody2D& rb) {
  Unplace(rb);
  rb.followSteps_ = 0;
  rb.goalFresh_ = false;
  Transform& t = rb.transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) return;  // the next step puts it right
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  rb.body_->SetTransform(B2(p), r * kDeg2Rad);
  if (rb.type_ != BodyType::Static) rb.body_->SetAwake(true);
}

namespace {
// The first live body on the object or below it, and whether there are more.
void FindBodies(const Transform& t, Rigidbody2D*& first, bool& more) {
  // Rigidbody2D is final: its exact type tells it, cheaper than a cast of each component.
  for (const auto& owned : t.gameObject().components()) {
    Component& c = *owned;
    if (typeid(c) != typeid(Rigidbody2D)) continue;
    auto& rb = static_cast<Rigidbody2D&>(c);
    if (!rb.live()) continue;
    if (first) more = true;
    if (!first) first = &rb;
  }
  for (const Transform* child : t.children()) {
    if (more) return;
    FindBodies(*child, first, more);
  }
}
}  // namespace

void PhysicsSystem::Teleported(Transform& root) {
  // The common case, one body (an arrow and its trail), without a search of every body; more
  // jump in the order physics keeps them.
  Rigidbody2D* first = nullptr;
  bool more = false;
  FindBodies(root, first, more);
  if (!more) {
    if (first) Jump(*first);
    return;
  }
  for (Rigidbody2D* rb : bodies_)
    if (rb->transform().IsChildOf(&root)) Jump(*rb);
}

void PhysicsSystem::BeginSteps(int steps) {
  // A move made since the last frame's steps (Update, routines, animation) is shared out over
  // all the steps of this frame, as if the body had moved through the frame at that speed.
  if (steps <= 0) return;
  for (Rigidbody2D* rb : bodies_) {
    SeeMove(*rb);
    if (rb->goalFresh_) {
      rb->followSteps_ = steps;
      rb->goalFresh_ = false;
    }
  }
}

void PhysicsSystem::Drive(Rigidbody2D& rb, float dt) {
  b2Body* b = rb.body_;
  rb.driven_ = rb.followed_ = rb.leapt_ = false;
  SeeMove(rb);
  if (rb.goalFresh_) {  // moved inside this frame (a fixed update, a contact): by the next step
    rb.followSteps_ = 1;
    rb.goalFresh_ = false;
  }
  Unplace(rb);
  bool target = rb.hasMoveTarget_ || rb.hasRotateTarget_;
  if (rb.followSteps_ == 0 && !target) return;
  Vec2 cur = V2(b->GetPosition());
  float curRot = b->GetAngle() * kRad2Deg;
  Vec2 to = cur;
  float turn = 0.0f;  // degrees
  if (rb.followSteps_ > 0) {
    float share = 1.0f / static_cast<float>(rb.followSteps_--);
    to = cur + (rb.syncedPosition_ - cur) * share;
    turn = mathf::WrapAngle(rb.syncedRotation_ - curRot) * share;
    rb.followed_ = true;
  }
  if (target) {
    rb.followSteps_ = 0;
    rb.followed_ = false;
    if (rb.hasMoveTarget_) to = rb.moveTarget_;
    if (rb.hasRotateTarget_) turn = mathf::WrapAngle(rb.rotateTarget_ - curRot);
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
  }
  if (rb.type_ == BodyType::Static) {
    b->SetTransform(B2(to), (curRot + turn) * kDeg2Rad);
    Transform& t = rb.transform();
    t.position(to);
    t.rotation(curRot + turn);
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    return;
  }
  rb.savedVelocity_ = V2(b->GetLinearVelocity());
  rb.savedAngular_ = b->GetAngularVelocity();
  rb.driven_ = true;
  b->SetAwake(true);
  if ((to - cur).SqrLength() <= 0.8f * b2_maxTranslationSquared &&
      std::fabs(turn) * kDeg2Rad <= 0.8f * b2_maxRotation) {
    b->SetLinearVelocity(B2((to - cur) / dt));
    b->SetAngularVelocity(turn * kDeg2Rad / dt);
    return;
  }
  // Farther than Box2D moves a body in one step: it is put at the end, and what it crossed on
  // the way is found by the sweep after the step.
  rb.leapt_ = true;
  rb.leapFrom_ = cur;
  rb.leapFromAngle_ = b->GetAngle();
  b->SetTransform(B2(to), b->GetAngle() + turn * kDeg2Rad);
  b->SetLinearVelocity(b2Vec2_zero);
  b->SetAngularVelocity(0.0f);
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
  // Moved out from under its body, or (a static one) under a body: attached anew.
  bool away = c.body_ ? !c.transform().IsChildOf(&c.body_->transform())
                      : c.transform().parent() && c.attachedRigidbody();
  if (away) {
    DestroyFixtures(c);
    CreateFixtures(c);
    if (!c.inWorld_) return;  // waits for its new body
  }
  int layer = c.gameObject().layer();
  if (layer != c.layer_) {
    c.layer_ = layer;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }
  if (c.staticBody_) {
    Vec2 p = c.transform().position();
    float r = c.transform().rotation() * kDeg2Rad;
    if (Finite(p) && std::isfinite(r) &&
        (B2(p) != c.staticBody_->GetPosition() || r != c.staticBody_->GetAngle()))
      c.staticBody_->SetTransform(B2(p), r);
  }
  if (c.placedAt_ != 0 && c.placedOn_ == c.body_ && !c.transform().ChangedSince(c.placedAt_))
    return;  // the same placement again
  bool moved = ComputePlacement(c, c.placement_);
  c.placedAt_ = Transform::Clock();
  c.placedOn_ = c.body_;
  if (moved) UpdateFixtures(c, false);
}

void PhysicsSystem::SyncTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    SeeMove(*rb);
    // A kinematic body on its way is looked for where its transform is; its sweep still
    // starts where the last step left it.
    if (rb->type_ == BodyType::Kinematic && (rb->goalFresh_ || rb->followSteps_ > 0))
      PlaceForQuery(*rb);
  }
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
}

void PhysicsSystem::PreStep(float dt) {
  // Parents before children, so writing a parent back never moves a child already written.
  for (Rigidbody2D* rb : bodies_) rb->depth_ = Depth(rb->transform());
  for (size_t i = 1; i < bodies_.size(); ++i)
    for (size_t k = i; k > 0 && bodies_[k - 1]->depth_ > bodies_[k]->depth_; --k)
      std::swap(bodies_[k - 1], bodies_[k]);
  for (size_t i = 0; i < bodies_.size(); ++i) Drive(*bodies_[i], dt);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) TryCreateJoint(*joints_[i]);
  movers_.clear();
  moverSensors_ = 0;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled() || !b->GetFixtureList()) continue;
    b2Transform from = b->GetTransform();
    bool moving = rb->leapt_;
    if (moving)
      from = Pose(rb->leapFrom_, rb->leapFromAngle_);
    else if (b->IsAwake() && rb->type_ == BodyType::Dynamic)
      moving = rb->bullet_;
    else if (b->IsAwake() && rb->type_ == BodyType::Kinematic)
      moving = b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0;
    if (!moving) continue;
    rb->mover_ = static_cast<int>(movers_.size());
    movers_.push_back({rb, from, from, {}, 0, false});
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) moverSensors_ += f->IsSensor();
  }
}

void PhysicsSystem::PostStep() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    rb->stepped_ = true;
    bool driven = rb->driven_;
    if (driven) {
      b->SetLinearVelocity(B2(rb->savedVelocity_));
      b->SetAngularVelocity(rb->savedAngular_);
      rb->driven_ = false;
    }
    if (rb->type_ == BodyType::Static || !b->IsEnabled() || rb->followed_) continue;
    if (!driven && !b->IsAwake()) continue;
    // A kinematic body moves its transform only by a velocity of its own.
    if (!driven && rb->type_ == BodyType::Kinematic && b->GetLinearVelocity() == b2Vec2_zero &&
        b->GetAngularVelocity() == 0.0f)
      continue;
    Transform& t = rb->transform();
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    rb->syncedPosition_ = t.position();
    rb->syncedRotation_ = t.rotation();
  }
  GatherProxies();
  DetectKinematicOverlaps();
  SweepMovers();
}

void PhysicsSystem::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  PreStep(dt);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  PostStep();
  Dispatch();
}

void PhysicsSystem::LateFrame() { Dispatch(); }

// ---- contacts ----------------------------------------------------------------

bool PhysicsSystem::FixturePair::operator<(const FixturePair& o) const {
  if (sa != o.sa) return sa < o.sa;
  if (sb != o.sb) return sb < o.sb;
  if (a != o.a) return std::less<b2Fixture*>()(a, o.a);
  return std::less<b2Fixture*>()(b, o.b);
}

namespace {
// Boxes apart by more than a hair: the shapes they bound (skins included) cannot touch, so a
// costlier test of the shapes is skipped.
bool Apart(const b2AABB& a, const b2AABB& b) {
  constexpr float kHair = 1e-4f;
  return a.lowerBound.x - b.upperBound.x > kHair || b.lowerBound.x - a.upperBound.x > kHair ||
         a.lowerBound.y - b.upperBound.y > kHair || b.lowerBound.y - a.upperBound.y > kHair;
}

b2AABB TightBox(const b2Fixture* f, const b2Transform& x) {
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, x, 0);
  return box;
}
}  // namespace

const b2AABB& PhysicsSystem::Tight(Proxy& p) {
  if (!p.measured) {
    p.tight = TightBox(p.f, p.body->GetTransform());
    p.measured = true;
  }
  return p.tight;
}

bool PhysicsSystem::Finds(Proxy& p, Proxy& q) {
  // What the trigger p, on a kinematic or static body, reports of the still fixture q whose
  // box meets its own: a static trigger only kinematic partners.
  if (!p.looks) return false;
  if (p.onStatic && q.body->GetType() != b2_kinematicBody) return false;
  if (!LayersCollide(p.layer, q.layer)) return false;
  if (Apart(Tight(p), Tight(q))) return false;
  return b2TestOverlap(p.f->GetShape(), 0, q.f->GetShape(), 0, p.body->GetTransform(),
                       q.body->GetTransform());
}

void PhysicsSystem::DetectKinematicOverlaps() {
  // Box2D makes no contacts unless a dynamic body takes part; a trigger on a kinematic body
  // must still see kinematic and static colliders, so those overlaps are found here.
  found_.clear();
  for (auto [i, k] : stillPairs_) {
    Proxy& p = proxies_[i];
    Proxy& q = proxies_[k];
    if (!Finds(p, q) && !Finds(q, p)) continue;
    Collider2D* cp = ColliderOf(p.f);
    Collider2D* cq = ColliderOf(q.f);
    if (cp->serial_ < cq->serial_)
      found_.push_back({cp->serial_, cq->serial_, p.f, q.f});
    else
      found_.push_back({cq->serial_, cp->serial_, q.f, p.f});
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  // A body whose type changed: Box2D's own contact begins a step or two later; until it does,
  // an overlap already known goes on here.
  size_t fresh = found_.size();
  for (const FixturePair& p : overlaps_) {
    if (std::binary_search(found_.begin(), found_.begin() + static_cast<long>(fresh), p)) continue;
    b2Body* ba = p.a->GetBody();
    b2Body* bb = p.b->GetBody();
    if (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody) continue;
    if (!ba->IsEnabled() || !bb->IsEnabled() || !ShouldCollide(p.a, p.b)) continue;
    if (!b2TestOverlap(p.a->GetShape(), 0, p.b->GetShape(), 0, ba->GetTransform(),
                       bb->GetTransform()))
      continue;
    bool box2d = false;
    for (b2ContactEdge* ce = ba->GetContactList(); ce && !box2d; ce = ce->next) {
      b2Contact* c = ce->contact;
      box2d = c->IsTouching() && ((c->GetFixtureA() == p.a && c->GetFixtureB() == p.b) ||
                                  (c->GetFixtureA() == p.b && c->GetFixtureB() == p.a));
    }
    if (!box2d) found_.push_back(p);
  }
  if (found_.size() > fresh) std::sort(found_.begin(), found_.end());
  // New overlaps first, then ended ones, so a collider moving between two pieces of another
  // never reads as leaving it.
  auto onlyIn = [](const std::vector<FixturePair>& a, const std::vector<FixturePair>& b, auto&& f) {
    auto k = b.begin();
    for (const FixturePair& p : a) {
      while (k != b.end() && *k < p) ++k;
      if (k == b.end() || p < *k) f(p);
    }
  };
  onlyIn(found_, overlaps_, [&](const FixturePair& p) { Touch(p.a, p.b, true, nullptr); });
  onlyIn(overlaps_, found_, [&](const FixturePair& p) { Touch(p.a, p.b, false, nullptr); });
  overlaps_.swap(found_);
}

namespace {
// The shapes' overlap where the step began or ended is the step's own contacts' business;
// this answers whether they met only in between, each moving from its start to its end.
bool MetInBetween(const b2Shape* sa, const b2Transform& a0, const b2Transform& a1,
                  const b2Shape* sb, const b2Transform& b0, const b2Transform& b1) {
  if (b2TestOverlap(sa, 0, sb, 0, a0, b0) || b2TestOverlap(sa, 0, sb, 0, a1, b1)) return false;
  bool turned = a0.q.s != a1.q.s || a0.q.c != a1.q.c || b0.q.s != b1.q.s || b0.q.c != b1.q.c;
  if (!turned) {
    // Straight moves: one shape cast by the motion of b relative to a.
    b2ShapeCastInput in;
    in.proxyA.Set(sa, 0);
    in.proxyB.Set(sb, 0);
    in.transformA = a0;
    in.transformB = b0;
    in.translationB = (b1.p - b0.p) - (a1.p - a0.p);
    b2ShapeCastOutput out;
    return b2ShapeCast(&out, &in);
  }
  auto sweep = [](const b2Transform& x0, const b2Transform& x1) {
    b2Sweep s;
    s.localCenter.SetZero();
    s.c0 = x0.p;
    s.c = x1.p;
    s.a0 = x0.q.GetAngle();
    s.a = s.a0 + std::remainder(x1.q.GetAngle() - s.a0, 2.0f * b2_pi);
    s.alpha0 = 0.0f;
    return s;
  };
  b2TOIInput in;
  in.proxyA.Set(sa, 0);
  in.proxyB.Set(sb, 0);
  in.sweepA = sweep(a0, a1);
  in.sweepB = sweep(b0, b1);
  in.tMax = 1.0f;
  b2TOIOutput out;
  b2TimeOfImpact(&out, &in);
  if (out.state == b2TOIOutput::e_touching) return true;
  if (out.state != b2TOIOutput::e_failed) return false;
  // The root finder rarely gives up; then a few moments in between are looked at.
  for (float t : {0.25f, 0.5f, 0.75f}) {
    b2Transform xa, xb;
    in.sweepA.GetTransform(&xa, t);
    in.sweepB.GetTransform(&xb, t);
    if (b2TestOverlap(sa, 0, sb, 0, xa, xb)) return true;
  }
  return false;
}

b2AABB SweptBox(const b2Fixture* f, const b2Transform& from, const b2Transform& to) {
  b2AABB a, b;
  f->GetShape()->ComputeAABB(&a, from, 0);
  f->GetShape()->ComputeAABB(&b, to, 0);
  a.Combine(b);
  return a;
}

// How far the shape, skin included, reaches from its body's origin.
float Reach(const b2Shape& shape) {
  if (shape.GetType() == b2Shape::e_circle)
    return static_cast<const b2CircleShape&>(shape).m_p.Length() + shape.m_radius;
  float far = 0.0f;
  if (shape.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    for (int i = 0; i < polygon.m_count; ++i)
      far = std::max(far, polygon.m_vertices[i].LengthSquared());
    return std::sqrt(far) + shape.m_radius;
  }
  // Shapes the engine never makes: no bound, so nothing is skipped.
  return std::numeric_limits<float>::infinity();
}
}  // namespace

bool PhysicsSystem::Sweepable(b2Fixture* f, b2Fixture* g) const {
  // The pairs whose overlaps the step reports (Box2D's, or the kinematic check's) when one
  // side is a trigger; solid pairs with a dynamic side are Box2D's continuous collision.
  if (!f->IsSensor() && !g->IsSensor()) return false;
  b2Body* a = f->GetBody();
  b2Body* b = g->GetBody();
  if (a == b || !a->IsEnabled() || !b->IsEnabled()) return false;
  if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return false;
  if (!LayersCollide(ColliderOf(f)->layer_, ColliderOf(g)->layer_)) return false;
  for (const b2JointEdge* je = b->GetJointList(); je; je = je->next)
    if (je->other == a && !je->joint->GetCollideConnected()) return false;
  return true;
}

template <class F>
void PhysicsSystem::SweepWithin(int group, F&& pair) {
  // Boxes that meet (as b2TestOverlap has it): each pair once, the right one starting inside
  // the left one along x.
  const Edge* e = edges_.data();
  for (int i = groupBegin_[group], end = groupBegin_[group + 1]; i < end; ++i)
    for (int k = i + 1; k < end && e[k].lowerX <= e[i].upperX; ++k)
      if (e[k].lowerY <= e[i].upperY && e[i].lowerY <= e[k].upperY) pair(e[i].proxy, e[k].proxy);
}

template <class F>
void PhysicsSystem::SweepAcross(int groupA, int groupB, F&& pair) {
  // The same between two groups: whichever box starts further left looks along the other
  // group for the boxes starting inside it.
  const Edge* e = edges_.data();
  int i = groupBegin_[groupA], endA = groupBegin_[groupA + 1];
  int k = groupBegin_[groupB], endB = groupBegin_[groupB + 1];
  auto meetY = [e](int x, int y) {
    return e[x].lowerY <= e[y].upperY && e[y].lowerY <= e[x].upperY;
  };
  while (i < endA && k < endB) {
    if (e[i].lowerX <= e[k].lowerX) {
      for (int n = k; n < endB && e[n].lowerX <= e[i].upperX; ++n)
        if (meetY(i, n)) pair(e[i].proxy, e[n].proxy);
      ++i;
    } else {
      for (int n = i; n < endA && e[n].lowerX <= e[k].upperX; ++n)
        if (meetY(n, k)) pair(e[n].proxy, e[k].proxy);
      ++k;
    }
  }
}

void PhysicsSystem::GatherProxies() {
  // Against whatever stood still; a solid mover looks only for triggers, so where every
  // trigger moved too there is nothing to look for.
  stillTriggers_ = sensorFixtures_ > moverSensors_;
  swept_.clear();
  reach_.clear();
  for (Mover& m : movers_) {
    b2Body* b = m.rb->body_;
    m.to = b->GetTransform();
    m.piece = swept_.size();
    m.looks = false;
    // Where each piece may be during the step: between its boxes at the two ends, and a turn
    // moves none of its points further than its reach times the angle, on each end.
    const float turn =
        std::fabs(std::remainder(m.to.q.GetAngle() - m.from.q.GetAngle(), 2.0f * b2_pi));
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      m.looks |= f->IsSensor() || stillTriggers_;
      b2AABB box = SweptBox(f, m.from, m.to);
      if (f == b->GetFixtureList())
        m.box = box;
      else
        m.box.Combine(box);
      swept_.push_back(box);
      float grow = turn > 0.0f ? 2.0f * Reach(*f->GetShape()) * turn : 0.0f;
      box.lowerBound -= b2Vec2(grow, grow);
      box.upperBound += b2Vec2(grow, grow);
      reach_.push_back(box);
    }
  }
  proxies_.clear();
  auto finite = [](const b2AABB& box) {
    return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) &&
           std::isfinite(box.upperBound.x) && std::isfinite(box.upperBound.y);
  };
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;  // no proxies in Box2D's tree either
    Rigidbody2D* rb = BodyOf(b);
    int mover = rb ? rb->mover_ : -1;
    bool still = b->GetType() != b2_dynamicBody;
    if (!still && mover >= 0) continue;  // a dynamic mover's pieces are its box's business
    bool onStatic = b->GetType() == b2_staticBody;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* c = ColliderOf(f);
      if (!c || !finite(f->GetAABB(0))) continue;
      Proxy& p = proxies_.emplace_back();
      p.box = f->GetAABB(0);
      p.f = f;
      p.body = b;
      p.mover = mover;
      p.layer = p.group = c->layer_;
      p.still = still;
      p.onStatic = onStatic;
      p.looks = still && c->isTrigger_;
    }
  }
  moverMasks_.clear();
  uint32_t mixedMask = 0;  // the layers the mixed movers' pieces meet
  for (size_t i = 0; i < movers_.size(); ++i) {
    uint32_t mask = 0;
    int layer = -1;
    bool mixed = false;
    for (b2Fixture* f = movers_[i].rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      int l = ColliderOf(f)->layer_;
      mask |= matrix_[l];
      mixed |= layer >= 0 && l != layer;
      layer = l;
    }
    moverMasks_.push_back(mask);
    if (movers_[i].looks && finite(movers_[i].box)) {
      Proxy& p = proxies_.emplace_back();
      p.box = movers_[i].box;
      p.mover = static_cast<int>(i);
      p.group = mixed ? kMixedMovers : kMoversOn + layer;
      if (mixed) mixedMask |= mask;
    }
  }
  // By group, then by left edge (the float's bits made to sort as the float does), then by
  // place in proxies_ (20 bits: far more fixtures than Box2D steps in a frame).
  keys_.clear();
  constexpr uint64_t kIndexBits = 20, kIndexMask = (uint64_t(1) << kIndexBits) - 1;
  for (size_t i = 0; i < proxies_.size() && i <= kIndexMask; ++i) {
    uint32_t x;
    std::memcpy(&x, &proxies_[i].box.lowerBound.x, sizeof x);
    x = (x & 0x80000000u) ? ~x : x | 0x80000000u;
    keys_.push_back(uint64_t(proxies_[i].group) << (32 + kIndexBits) | uint64_t(x) << kIndexBits |
                    i);
  }
  std::sort(keys_.begin(), keys_.end());
  edges_.clear();
  std::fill(std::begin(groupBegin_), std::end(groupBegin_), 0);
  for (uint64_t key : keys_) {
    const int i = static_cast<int>(key & kIndexMask);
    const Proxy& p = proxies_[i];
    edges_.push_back(
        {p.box.lowerBound.x, p.box.upperBound.x, p.box.lowerBound.y, p.box.upperBound.y, i});
    ++groupBegin_[p.group + 1];
  }
  for (int g = 1; g <= kGroups; ++g) groupBegin_[g] += groupBegin_[g - 1];
  stillPairs_.clear();
  reached_.clear();
  auto empty = [this](int g) { return groupBegin_[g] == groupBegin_[g + 1]; };
  auto still = [this](int i, int k) {
    const Proxy& p = proxies_[i];
    const Proxy& q = proxies_[k];
    if (p.still && q.still && (p.looks || q.looks) && !(p.onStatic && q.onStatic) &&
        p.body != q.body)
      stillPairs_.push_back({i, k});
  };
  // A mover's box, and a fixture off every mover on a layer one of its pieces meets.
  auto reach = [this](int box, int k) {
    const Proxy& m = proxies_[box];
    const Proxy& q = proxies_[k];
    if (q.mover < 0 && ((moverMasks_[m.mover] >> q.layer) & 1u)) reached_.push_back({m.mover, k});
  };
  for (int a = 0; a < kLayerCount; ++a) {
    if (empty(a)) continue;
    for (int b = a; b < kLayerCount; ++b) {
      if (empty(b) || !LayersCollide(a, b)) continue;
      if (a == b)
        SweepWithin(a, still);
      else
        SweepAcross(a, b, still);
    }
    for (int b = 0; b < kLayerCount; ++b)
      if (!empty(kMoversOn + b) && LayersCollide(a, b)) SweepAcross(kMoversOn + b, a, reach);
    if (!empty(kMixedMovers) && ((mixedMask >> a) & 1u)) SweepAcross(kMixedMovers, a, reach);
  }
}

void PhysicsSystem::SweepMovers() {
  // Box2D sweeps bullets against solid bodies only, and finds trigger overlaps only where a
  // step ends: two fast bodies, or a fast body and a thin trigger, can cross each other
  // between two steps and never touch. Such crossings count as an enter and an exit.
  crossed_.clear();
  // Each piece of a mover checks what stood in its box, and skips the sweep of the shapes
  // where their boxes show they cannot meet.
  for (auto [mover, other] : reached_) {
    const Mover& m = movers_[mover];
    Proxy& g = proxies_[other];
    const b2Transform& gx = g.body->GetTransform();
    size_t i = m.piece;
    for (b2Fixture* f = m.rb->body_->GetFixtureList(); f; f = f->GetNext(), ++i) {
      if (!f->IsSensor() && !stillTriggers_) continue;
      if (!b2TestOverlap(swept_[i], g.box) || !Sweepable(f, g.f)) continue;
      if (Apart(reach_[i], Tight(g))) continue;
      if (MetInBetween(f->GetShape(), m.from, m.to, g.f->GetShape(), gx, gx))
        crossed_.push_back({f, g.f});
    }
  }
  // Movers against each other, by their motion relative to each other; in order along x, so
  // only neighbours are looked at.
  order_.clear();
  for (size_t i = 0; i < movers_.size(); ++i) order_.push_back(static_cast<int>(i));
  std::sort(order_.begin(), order_.end(), [this](int a, int b) {
    return movers_[a].box.lowerBound.x < movers_[b].box.lowerBound.x;
  });
  for (size_t i = 0; i < order_.size(); ++i) {
    const Mover& m = movers_[order_[i]];
    for (size_t k = i + 1; k < order_.size(); ++k) {
      const Mover& n = movers_[order_[k]];
      if (n.box.lowerBound.x > m.box.upperBound.x) break;
      if (!b2TestOverlap(m.box, n.box)) continue;
      size_t pf = m.piece;
      for (b2Fixture* f = m.rb->body_->GetFixtureList(); f; f = f->GetNext(), ++pf) {
        size_t pg = n.piece;
        for (b2Fixture* g = n.rb->body_->GetFixtureList(); g; g = g->GetNext(), ++pg) {
          if (!Sweepable(f, g) || !b2TestOverlap(swept_[pf], swept_[pg])) continue;
          if (MetInBetween(f->GetShape(), m.from, m.to, g->GetShape(), n.from, n.to))
            crossed_.push_back({f, g});
        }
      }
    }
  }
  for (const Mover& m : movers_) m.rb->mover_ = -1;
  movers_.clear();
  // Colliders of several pieces cross each other once.
  auto key = [](const std::pair<b2Fixture*, b2Fixture*>& p) {
    uint64_t a = ColliderOf(p.first)->serial_, b = ColliderOf(p.second)->serial_;
    return std::pair(std::min(a, b), std::max(a, b));
  };
  std::sort(crossed_.begin(), crossed_.end(),
            [&](const auto& x, const auto& y) { return key(x) < key(y); });
  for (size_t i = 0; i < crossed_.size(); ++i) {
    if (i > 0 && key(crossed_[i - 1]) == key(crossed_[i])) continue;
    Touch(crossed_[i].first, crossed_[i].second, true, nullptr);
    Touch(crossed_[i].first, crossed_[i].second, false, nullptr);
  }
}

void PhysicsSystem::BeginContact(b2Contact* contact) {
  Touch(contact->GetFixtureA(), contact->GetFixtureB(), true, contact);
}

void PhysicsSystem::EndContact(b2Contact* contact) {
  Touch(contact->GetFixtureA(), contact->GetFixtureB(), false, contact);
}

void PhysicsSystem::Touch(b2Fixture* fa, b2Fixture* fb, bool begin, const b2Contact* contact) {
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  bool swapped = cb->serial_ < ca->serial_;
  if (swapped) {
    std::swap(ca, cb);
    std::swap(fa, fb);
  }
  // A collider of several pieces touches another once, however many pieces meet.
  auto it = std::find_if(pairs_.begin(), pairs_.end(),
                         [&](const PairCount& p) { return p.a == ca && p.b == cb; });
  if (begin) {
    if (it != pairs_.end()) {
      ++it->count;
      return;
    }
    pairs_.push_back({ca, cb, 1});
  } else {
    if (it == pairs_.end() || --it->count > 0) return;
    *it = pairs_.back();
    pairs_.pop_back();
  }
  Event e{begin, fa->IsSensor() || fb->IsSensor(), Ref<Collider2D>(ca), Ref<Collider2D>(cb), {}, {},
          {}};
  if (begin && contact && !e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    if (n == 0) p = 0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter());
    e.point = V2(p);
    e.normal = swapped ? -V2(wm.normal) : V2(wm.normal);
    e.relative = V2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                    fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  events_.push_back(std::move(e));
}

void PhysicsSystem::Dispatch() {
  if (dispatching_) return;  // a callback switched something off: the loop below sees it
  dispatching_ = true;
  for (int round = 0; round < 8 && !events_.empty(); ++round) {
    delivering_.swap(events_);
    for (const Event& e : delivering_) Deliver(e);
    delivering_.clear();
  }
  dispatching_ = false;
}

namespace {
// Every component of the collider's object and of its body's object hears it, switched off
// or not, as long as the object is there: an earlier callback may have destroyed or switched
// it off.
template <class F>
void SendTo(Collider2D& own, F&& call) {
  GameObject& obj = own.gameObject();
  Rigidbody2D* rb = own.attachedRigidbody();
  GameObject* bodyObj = rb && &rb->gameObject() != &obj ? &rb->gameObject() : nullptr;
  for (GameObject* o : {&obj, bodyObj}) {
    for (size_t i = 0; o && i < o->components().size(); ++i) {
      if (o->destroyed() || !o->activeInHierarchy()) break;
      call(*o->components()[i]);
    }
  }
}
}  // namespace

void PhysicsSystem::Deliver(const Event& e) {
  // A side destroyed since the contact was queued still names the contact to the other side
  // (it stays in memory until the end of the frame); SendTo picks who hears it.
  Collider2D* a = e.a.lingering();
  Collider2D* b = e.b.lingering();
  if (!a || !b) return;
  if (e.trigger) {
    if (e.enter) {
      SendTo(*a, [&](Component& c) { c.OnTriggerEnter2D(*b); });
      SendTo(*b, [&](Component& c) { c.OnTriggerEnter2D(*a); });
    } else {
      SendTo(*a, [&](Component& c) { c.OnTriggerExit2D(*b); });
      SendTo(*b, [&](Component& c) { c.OnTriggerExit2D(*a); });
    }
    return;
  }
  Collision2D toA{&b->gameObject(), b, a, b->attachedRigidbody(), e.point, -e.normal, e.relative};
  Collision2D toB{&a->gameObject(), a, b, a->attachedRigidbody(), e.point, e.normal, -e.relative};
  if (e.enter) {
    SendTo(*a, [&](Component& c) { c.OnCollisionEnter2D(toA); });
    SendTo(*b, [&](Component& c) { c.OnCollisionEnter2D(toB); });
  } else {
    SendTo(*a, [&](Component& c) { c.OnCollisionExit2D(toA); });
    SendTo(*b, [&](Component& c) { c.OnCollisionExit2D(toB); });
  }
}

}  // namespace engine
