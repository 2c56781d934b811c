#include "engine/physics/system.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  crossed_.reserve(kRoom);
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
  std::erase(bodies_, &rb);
  ResetIfEmpty();
}

void PhysicsSystem::BodyTypeChanged(Rigidbody2D& rb) {
  if (!rb.body_) return;
  if (rb.type_ != BodyType::Dynamic) {
    // Box2D drops its trigger contacts with other non-dynamic bodies now; the hand-made check
    // takes them over first, so they go on without an exit and a new enter.
    for (b2ContactEdge* ce = rb.body_->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      b2Fixture* fa = c->GetFixtureA();
      b2Fixture* fb = c->GetFixtureB();
      if (!c->IsTouching() || ce->other->GetType() == b2_dynamicBody) continue;
      if (!fa->IsSensor() && !fb->IsSensor()) continue;
      Collider2D* ca = ColliderOf(fa);
      Collider2D* cb = ColliderOf(fb);
      FixturePair p = ca->serial_ < cb->serial_ ? FixturePair{ca->serial_, cb->serial_, fa, fb}
                                                : FixturePair{cb->serial_, ca->serial_, fb, fa};
      auto at = std::lower_bound(overlaps_.begin(), overlaps_.end(), p);
      if (at != overlaps_.end() && *at == p) continue;  // already carried by hand
      overlaps_.insert(at, p);
      Touch(fa, fb, true, nullptr);
    }
  }
  rb.body_->SetType(B2Type(rb.type_));
  rb.ApplyMass();
  rb.body_->SetAwake(true);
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

void PhysicsSystem::SyncBody(Rigidbody2D& rb, float dt, bool teleportOnly) {
  b2Body* b = rb.body_;
  Transform& t = rb.transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) {
    // Moved to no place at all: it stays where the body is.
    Log::Warning(Str("Rigidbody2D on '", rb.gameObject().name(), "' was moved to no number"));
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    p = rb.syncedPosition_ = t.position();
    r = rb.syncedRotation_ = t.rotation();
  }
  bool moved = p != rb.syncedPosition_ || r != rb.syncedRotation_;
  rb.driven_ = rb.followed_ = false;
  Vec2 cur = V2(b->GetPosition());
  float curRot = b->GetAngle() * kRad2Deg;
  if (moved) {
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = r;
  }
  if (teleportOnly || rb.type_ != BodyType::Kinematic) {
    if (moved) {
      b->SetTransform(B2(p), r * kDeg2Rad);
      if (rb.type_ != BodyType::Static) b->SetAwake(true);  // Box2D skips two sleeping bodies
      cur = p;
      curRot = r;
    }
    if (teleportOnly) return;
  }
  Vec2 goal = cur;
  float goalRot = curRot;
  bool drive = false;
  if (moved && rb.type_ == BodyType::Kinematic) {
    goal = p;
    goalRot = r;
    drive = rb.followed_ = true;
  }
  if (rb.hasMoveTarget_) {
    goal = rb.moveTarget_;
    drive = true;
    rb.followed_ = false;
  }
  if (rb.hasRotateTarget_) {
    goalRot = rb.rotateTarget_;
    drive = true;
    rb.followed_ = false;
  }
  rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
  if (!drive) return;
  // Box2D moves a body at most this far in one step: a longer jump (parking a pooled object,
  // placing an arrow for a new shot) is a teleport, not a sweep.
  bool jump = (goal - cur).SqrLength() > 0.8f * b2_maxTranslationSquared ||
              std::fabs(mathf::WrapAngle(goalRot - curRot)) * kDeg2Rad > 0.8f * b2_maxRotation;
  if (rb.type_ == BodyType::Static || jump) {
    b->SetTransform(B2(goal), goalRot * kDeg2Rad);
    if (rb.type_ != BodyType::Static) b->SetAwake(true);
    t.position(goal);
    t.rotation(goalRot);
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    return;
  }
  rb.savedVelocity_ = V2(b->GetLinearVelocity());
  rb.savedAngular_ = b->GetAngularVelocity();
  b->SetLinearVelocity(B2((goal - cur) / dt));
  b->SetAngularVelocity(mathf::WrapAngle(goalRot - curRot) * kDeg2Rad / dt);
  b->SetAwake(true);
  rb.driven_ = true;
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
  if (ComputePlacement(c, c.placement_)) UpdateFixtures(c, false);
}

void PhysicsSystem::SyncTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], 0.0f, true);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
}

void PhysicsSystem::PreStep(float dt) {
  // Parents before children, so writing a parent back never moves a child already written.
  for (Rigidbody2D* rb : bodies_) rb->depth_ = Depth(rb->transform());
  for (size_t i = 1; i < bodies_.size(); ++i)
    for (size_t k = i; k > 0 && bodies_[k - 1]->depth_ > bodies_[k]->depth_; --k)
      std::swap(bodies_[k - 1], bodies_[k]);
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt, false);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->inWorld_) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) TryCreateJoint(*joints_[i]);
  movers_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled() || !b->IsAwake() || !b->GetFixtureList()) continue;
    bool bullet = rb->bullet_ && rb->type_ == BodyType::Dynamic;
    bool kinematic = rb->type_ == BodyType::Kinematic && b->GetLinearVelocity().LengthSquared() > 0;
    if (bullet || kinematic) movers_.push_back({rb, b->GetTransform()});
  }
}

void PhysicsSystem::PostStep() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    bool driven = rb->driven_;
    if (driven) {
      b->SetLinearVelocity(B2(rb->savedVelocity_));
      b->SetAngularVelocity(rb->savedAngular_);
      rb->driven_ = false;
    }
    if (rb->type_ == BodyType::Static || !b->IsEnabled() || rb->followed_) continue;
    if (!driven && !b->IsAwake()) continue;
    Transform& t = rb->transform();
    t.position(V2(b->GetPosition()));
    t.rotation(mathf::WrapAngle(b->GetAngle() * kRad2Deg));
    rb->syncedPosition_ = t.position();
    rb->syncedRotation_ = t.rotation();
  }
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

void PhysicsSystem::QueryOverlaps(b2Fixture* f, bool partnersKinematicOnly) {
  struct Query : b2QueryCallback {
    PhysicsSystem* self;
    b2Fixture* f;
    bool kinematicOnly;
    bool ReportFixture(b2Fixture* g) override {
      b2Body* gb = g->GetBody();
      b2Body* fb = f->GetBody();
      if (gb == fb || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) return true;
      if (kinematicOnly && gb->GetType() != b2_kinematicBody) return true;
      if (!self->ShouldCollide(f, g)) return true;
      if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, fb->GetTransform(),
                         gb->GetTransform()))
        return true;
      Collider2D* cf = ColliderOf(f);
      Collider2D* cg = ColliderOf(g);
      if (cf->serial_ < cg->serial_)
        self->found_.push_back({cf->serial_, cg->serial_, f, g});
      else
        self->found_.push_back({cg->serial_, cf->serial_, g, f});
      return true;
    }
  } q;
  q.self = this;
  q.f = f;
  q.kinematicOnly = partnersKinematicOnly;
  world_->QueryAABB(&q, f->GetAABB(0));
}

void PhysicsSystem::DetectKinematicOverlaps() {
  // Box2D makes no contacts unless a dynamic body takes part; a trigger on a kinematic body
  // must still see kinematic and static colliders, so those overlaps are found here.
  found_.clear();
  for (Collider2D* c : colliders_) {
    if (!c->inWorld_ || !c->isTrigger_ || c->fixtures_.empty()) continue;
    b2Body* b = c->fixtures_[0]->GetBody();
    if (!b->IsEnabled() || b->GetType() == b2_dynamicBody) continue;
    bool kinematicOnly = b->GetType() == b2_staticBody;
    for (b2Fixture* f : c->fixtures_) QueryOverlaps(f, kinematicOnly);
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  // A body just made dynamic: Box2D's own contact begins a step later; until it does, an
  // overlap already known goes on here.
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

void PhysicsSystem::SweepMovers() {
  // Box2D sweeps bullets against solid bodies only, and finds the overlaps of kinematic
  // triggers only where a step ends: a fast body can cross a thin trigger (a body part)
  // between two steps and never touch it. Such crossings count as an enter and an exit.
  struct Query : b2QueryCallback {
    PhysicsSystem* self;
    b2Fixture* f;
    const b2Transform* from;
    b2Vec2 move;
    bool kinematic;
    bool ReportFixture(b2Fixture* g) override {
      b2Body* gb = g->GetBody();
      b2Body* fb = f->GetBody();
      if (gb == fb || !self->ShouldCollide(f, g)) return true;
      if (kinematic ? gb->GetType() == b2_dynamicBody || (!f->IsSensor() && !g->IsSensor())
                    : !g->IsSensor())
        return true;
      const b2Transform& gx = gb->GetTransform();
      // Touching before or after the step: the contacts of the step itself cover it.
      if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, *from, gx) ||
          b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, fb->GetTransform(), gx))
        return true;
      b2ShapeCastInput in;
      in.proxyA.Set(g->GetShape(), 0);
      in.proxyB.Set(f->GetShape(), 0);
      in.transformA = gx;
      in.transformB = *from;
      in.translationB = move;
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in)) self->crossed_.push_back({f, g});
      return true;
    }
  };
  crossed_.clear();
  for (const MoverStart& s : movers_) {
    b2Body* b = s.rb->body_;
    if (!b) continue;
    b2Vec2 move = b->GetTransform().p - s.xf.p;
    if (move.LengthSquared() < 1e-6f) continue;
    bool kinematic = b->GetType() == b2_kinematicBody;
    if (!kinematic && b->GetType() != b2_dynamicBody) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (!kinematic && f->IsSensor()) continue;
      b2AABB box = f->GetAABB(0);
      b2AABB back = box;
      back.lowerBound -= move;
      back.upperBound -= move;
      box.Combine(back);
      Query q;
      q.self = this;
      q.f = f;
      q.from = &s.xf;
      q.move = move;
      q.kinematic = kinematic;
      world_->QueryAABB(&q, box);
    }
  }
  // Two kinematic movers may find the same crossing from both sides.
  std::sort(crossed_.begin(), crossed_.end(), [](const auto& x, const auto& y) {
    auto key = [](const auto& p) {
      uint64_t a = ColliderOf(p.first)->serial_, b = ColliderOf(p.second)->serial_;
      return std::pair(std::min(a, b), std::max(a, b));
    };
    return key(x) < key(y);
  });
  for (size_t i = 0; i < crossed_.size(); ++i) {
    auto [f, g] = crossed_[i];
    if (i > 0) {
      auto [pf, pg] = crossed_[i - 1];
      if ((pf == f && pg == g) || (pf == g && pg == f)) continue;
    }
    Touch(f, g, true, nullptr);
    Touch(f, g, false, nullptr);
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
template <class F>
void SendTo(Collider2D& own, F&& call) {
  GameObject& obj = own.gameObject();
  Rigidbody2D* rb = own.attachedRigidbody();
  GameObject* bodyObj = rb && &rb->gameObject() != &obj ? &rb->gameObject() : nullptr;
  for (GameObject* o : {&obj, bodyObj}) {
    if (!o) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->isActiveAndEnabled()) call(*c);
    }
  }
}
}  // namespace

void PhysicsSystem::Deliver(const Event& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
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
