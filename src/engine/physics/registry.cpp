// The registry of bodies, colliders and joints: what the components add to the world and take
// from it, and the Box2D fixtures built from each collider's shape where it sits on its body.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/system.h"

namespace engine {
namespace {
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

Affine WorldAffine(const Transform& t);

// The world placements of the last few parents asked for, while no transform anywhere has
// changed since: the parts of a fighter, placed one after the other, share the levels above.
struct KeptAffine {
  const Transform* t = nullptr;
  uint64_t clock = 0;
  Affine m;
};
KeptAffine kept[8];
size_t nextKept = 0;

Affine ParentAffine(const Transform& t) {
  const uint64_t now = Transform::Clock();
  for (const KeptAffine& k : kept)
    if (k.t == &t && k.clock == now) return k.m;
  KeptAffine& k = kept[nextKept++ % std::size(kept)];
  k = {&t, now, WorldAffine(t)};
  return k.m;
}

Affine WorldAffine(const Transform& t) {
  float r = t.localRotation() * kDeg2Rad;
  // Most of a fighter's chain is not turned: cos and sin of (plus or minus) zero are known.
  float cs = r == 0.0f ? 1.0f : std::cos(r), sn = r == 0.0f ? r : std::sin(r);
  Vec2 s = t.localScale(), p = t.localPosition();
  Affine local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
  return t.parent() ? Compose(ParentAffine(*t.parent()), local) : local;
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
  boxes_.reserve(2 * kRoom);
  keys_.reserve(2 * kRoom);
  edges_.reserve(2 * kRoom);
  bodies_.reserve(2 * kRoom);
  colliders_.reserve(4 * kRoom);
  joints_.reserve(kRoom);
  stillPairs_.reserve(kRoom);
  reached_.reserve(kRoom);
  swept_.reserve(kRoom);
  reach_.reserve(kRoom);
  tested_.reserve(kRoom);
  testing_.reserve(kRoom);
  moverMasks_.reserve(kRoom);
  moverLayers_.reserve(kRoom);
}

void PhysicsSystem::MakeWorld() {
  ReserveBox2DMemory();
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
    ++c.shapes_;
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
  ++c.shapes_;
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

}  // namespace engine
